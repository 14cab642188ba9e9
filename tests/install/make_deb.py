#!/usr/bin/env python3
"""Makes the .deb with CPack into a clean folder of its own, for the tests
that check and install it."""

import argparse
import glob
import os
import shutil
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cpack", required=True)
    parser.add_argument("--config", required=True, help="the build's CPackConfig.cmake")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    done = subprocess.run([args.cpack, "-G", "DEB", "--config", args.config, "-B", args.out])
    debs = glob.glob(os.path.join(args.out, "*.deb"))
    if done.returncode != 0 or len(debs) != 1:
        print(f"FAILED: cpack ended with {done.returncode} and made {debs}", flush=True)
        sys.exit(1)
    print(f"made {debs[0]}")


if __name__ == "__main__":
    main()

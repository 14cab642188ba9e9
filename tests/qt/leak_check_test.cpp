// A leak made before CheckLeaksNow() ends the sanitized program right there,
// with the sanitizer's report: the line after the check is never written.

#include "qt/leak_check.h"

#include <cstdio>

namespace {

int* volatile last_held;

// In a function of its own, so that no live stack slot or register of the
// caller still holds the address when the check looks.
[[gnu::noinline]] void LoseAnAllocation() {
    last_held = new int[4]{1, 2, 3, 4};
    last_held = nullptr;
}

}  // namespace

int main() {
    LoseAnAllocation();
    porukamin::CheckLeaksNow();
    std::fputs("still running after the check\n", stderr);
    return 0;
}

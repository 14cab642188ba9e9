#!/usr/bin/python3
"""Prints one JSON line for every AT-SPI event a screen reader may speak
without the focus moving: an object that shows (object:state-changed:showing)
and a name change, with the object's role and name as the event's receiver
reads them, and the monotonic time it got the event. First line: ready.
Runs with Debian's Python, which has pyatspi."""

import json
import time

import pyatspi


def on_event(event):
    try:
        role, name = event.source.getRoleName(), event.source.name
    except Exception as error:  # an object gone before it was read
        role, name = "gone", repr(error)
    print(json.dumps({"at": time.monotonic(), "type": event.type, "detail1": event.detail1,
                      "role": role, "name": name}, ensure_ascii=False), flush=True)


pyatspi.Registry.registerEventListener(on_event, "object:state-changed:showing",
                                       "object:property-change:accessible-name")
print(json.dumps({"ready": True}), flush=True)
pyatspi.Registry.start()

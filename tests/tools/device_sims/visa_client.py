"""Talks to generator-sim with PyVISA-py, a VISA implementation written by others.

Usage: visa_client.py RESOURCE [RESOURCE ...]. Prints "ok" and exits 0 when every resource
identifies as an SSG and keeps a frequency; exits 1 with the reason.
"""
import sys

import pyvisa


def main():
    manager = pyvisa.ResourceManager("@py")
    for name in sys.argv[1:]:
        instrument = manager.open_resource(name, read_termination="\n", write_termination="\n", timeout=3000)
        identity = instrument.query("*IDN?")
        if "SSG" not in identity:
            print("%s: identity %r" % (name, identity))
            sys.exit(1)
        instrument.write(":SOUR:FREQ 123456 Hz")
        instrument.write(":SOUR:POW -12.5")
        answer = instrument.query(":SOUR:FREQ?;:SOUR:POW?")
        if answer != "123456;-12.5":
            print("%s: read back %r" % (name, answer))
            sys.exit(1)
        instrument.close()
    print("ok")


if __name__ == "__main__":
    main()

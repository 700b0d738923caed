"""Reads analyzer-sim's block trace with PyVISA-py, a VISA implementation written by others.

Usage: block_client.py HOST PORT. Prints the raw reply of one trace query (read from the SCPI
socket as bytes) in hex on the first line, then the floats PyVISA-py decodes from a second query of
the same trace, one per line.
"""
import socket
import sys

import pyvisa


def raw_trace(host, port):
    with socket.create_connection((host, port), timeout=3) as link:
        link.sendall(b":TRAC:DATA? TRACE1\n")
        reply = b""
        while len(reply) < 2 or len(reply) < 2 + int(reply[1:2]):
            reply += link.recv(65536)
        digits = int(reply[1:2])
        total = 2 + digits + int(reply[2:2 + digits]) + 1  # with the line feed
        while len(reply) < total:
            reply += link.recv(65536)
        return reply


def main():
    host, port = sys.argv[1], int(sys.argv[2])
    manager = pyvisa.ResourceManager("@py")
    analyzer = manager.open_resource("TCPIP0::%s::%d::SOCKET" % (host, port), write_termination="\n",
                                     read_termination="\n", timeout=3000)
    analyzer.write(":SENS:FREQ:STAR 150000")
    analyzer.write(":SENS:FREQ:STOP 30000000")
    print(raw_trace(host, port).hex())
    values = analyzer.query_binary_values(":TRAC:DATA? TRACE1", datatype="f", is_big_endian=True,
                                          expect_termination=True)
    for value in values:
        print(repr(value))
    analyzer.close()


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Deciphers the [Mail] Set value of a mail settings file as docs/mail.md lays it out, with
libcrypto's Whirlpool and Blowfish through ctypes; written from that description alone.

usage: eml_decipher.py FILE PASSPHRASE  -> the settings text, exit 1 when the check value differs
"""

import base64
import ctypes
import re
import sys

crypto = ctypes.CDLL("libcrypto.so.3")
crypto.WHIRLPOOL.restype = ctypes.c_void_p
BF_KEY_SIZE = 4 * 18 + 4 * 4 * 256  # P-array and four S-boxes of 32-bit words


def whirlpool(data):
    out = ctypes.create_string_buffer(64)
    crypto.WHIRLPOOL(data, ctypes.c_size_t(len(data)), out)
    return out.raw


def be32(v):
    return v.to_bytes(4, "big")


def main():
    path, passphrase = sys.argv[1], sys.argv[2]
    text = open(path, "rb").read().decode("utf-8")
    value = re.search(r"^Set=(\S+)", text, re.M).group(1)
    raw = base64.b64decode(value, validate=True)
    salt, cipher, check = raw[:16], raw[16:-8], raw[-8:]

    secret = passphrase.encode("utf-16-le")
    key = b""
    for i in range(56):
        digest = whirlpool(be32(i) + key + be32(1) + be32(16) + salt + be32(len(secret)) + secret)
        folded = 0
        for b in digest:
            folded ^= b
        key += bytes([folded])

    schedule = ctypes.create_string_buffer(BF_KEY_SIZE)
    crypto.BF_set_key(schedule, 56, key)

    def block(data, encrypt):
        out = ctypes.create_string_buffer(8)
        crypto.BF_ecb_encrypt(data, out, schedule, 1 if encrypt else 0)
        return out.raw

    r = block(b"\xff" * 8, True)
    plain = b""
    whole = len(cipher) // 8 * 8
    for i in range(0, whole, 8):
        c = cipher[i:i + 8]
        plain += bytes(a ^ b for a, b in zip(block(c, False), r))
        r = c
    for c in cipher[whole:]:
        o = block(r, True)
        plain += bytes([c ^ o[0]])
        r = r[1:] + bytes([c])
    if block(r, True) != check:
        return 1
    sys.stdout.write(plain.decode("utf-16-le"))
    return 0


if __name__ == "__main__":
    sys.exit(main())

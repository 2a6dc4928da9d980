#!/usr/bin/env python3
"""Independent reference for the cipher tests and for cipher/SBoxTable.cpp.

Everything is computed here from first principles, nothing is read from the
C++ code:

* the fractional hexadecimal digits of pi, by Machin's formula in integer
  arithmetic; their first 18 words are the published initial subkeys and the
  next 1024 the published S-boxes;
* the published 16-round cipher, checked against a published test vector, so
  that the table and the round function are known to be right;
* the 8-round variant the program uses: 10 subkeys starting at zero, two
  changed table words, words taken little-endian from memory.

Run without arguments it prints the fixed vectors used in
tests/cipher/FixedVectorsTest.cpp.
"""

import struct

PUBLISHED_P_WORDS = 18
SBOX_WORDS = 4 * 256

# (box, entry, value) of the two words that differ from the published table.
CHANGED_WORDS = ((2, 158, 0xBEBFE998), (3, 15, 0x6A366EB5))


def arctan_inverse(x, scale):
    """arctan(1/x) * scale, by its Taylor series, in integers."""
    total = term = scale // x
    x_squared = x * x
    n = 1
    while term:
        term //= x_squared
        n += 2
        total += -(term // n) if n % 4 == 3 else term // n
    return total


def pi_fraction_words(count):
    """The first `count` 32-bit words of the hexadecimal fraction of pi."""
    guard = 64
    bits = 32 * count + guard
    scale = 1 << bits
    pi = 16 * arctan_inverse(5, scale) - 4 * arctan_inverse(239, scale)
    fraction = (pi % scale) >> guard
    return [(fraction >> (32 * (count - 1 - i))) & 0xFFFFFFFF for i in range(count)]


def published_tables():
    words = pi_fraction_words(PUBLISHED_P_WORDS + SBOX_WORDS)
    p_array = words[:PUBLISHED_P_WORDS]
    sboxes = [words[PUBLISHED_P_WORDS + 256 * b:PUBLISHED_P_WORDS + 256 * (b + 1)]
              for b in range(4)]
    return p_array, sboxes


def program_sboxes():
    _, sboxes = published_tables()
    for box, entry, value in CHANGED_WORDS:
        sboxes[box][entry] = value
    return sboxes


class Cipher:
    """Key schedule and block operations, generic in the number of rounds."""

    def __init__(self, key, rounds, p_init, sboxes):
        self.rounds = rounds
        self.s = [list(box) for box in sboxes]
        self.p = list(p_init)
        key = key if key else b"\0"  # an empty key reads as one zero byte
        j = 0
        for i in range(rounds + 2):
            d = 0
            for _ in range(4):
                d = ((d << 8) | key[j]) & 0xFFFFFFFF
                j = (j + 1) % len(key)
            self.p[i] ^= d
        left = right = 0
        for i in range(0, rounds + 2, 2):
            left, right = self.encipher(left, right)
            self.p[i], self.p[i + 1] = left, right
        for box in self.s:
            for k in range(0, 256, 2):
                left, right = self.encipher(left, right)
                box[k], box[k + 1] = left, right

    def f(self, x):
        s = self.s
        a = (s[0][x >> 24] + s[1][(x >> 16) & 0xFF]) & 0xFFFFFFFF
        return ((a ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF]) & 0xFFFFFFFF

    def encipher(self, left, right):
        for i in range(self.rounds):
            left ^= self.p[i]
            right ^= self.f(left)
            left, right = right, left
        left, right = right, left
        return left ^ self.p[self.rounds + 1], right ^ self.p[self.rounds]

    def encrypt_buffer(self, data):
        out = bytearray()
        for offset in range(0, len(data), 8):
            left, right = struct.unpack_from("<II", data, offset)
            out += struct.pack("<II", *self.encipher(left, right))
        return bytes(out)


def published_cipher(key):
    p_array, sboxes = published_tables()
    return Cipher(key, 16, p_array, sboxes)


def program_cipher(key):
    return Cipher(key, 8, [0] * 10, program_sboxes())


def self_check():
    p_array, sboxes = published_tables()
    assert p_array[0] == 0x243F6A88 and p_array[17] == 0x8979FB1B
    assert sboxes[0][0] == 0xD1310BA6 and sboxes[3][255] == 0x3AC372E6
    assert sboxes[2][158] == 0xBEBFE988 and sboxes[3][15] == 0x6A366EB4
    # Published vectors: all-zero key and block; all-ones key and block.
    assert published_cipher(bytes(8)).encipher(0, 0) == (0x4EF99745, 0x6198DD78)
    assert published_cipher(b"\xff" * 8).encipher(0xFFFFFFFF, 0xFFFFFFFF) == (
        0x51866FD5, 0xB85ECB8A)


VECTOR_KEYS = (b"", b"K", b"Secret", b"Password1234567", b"\xe9t\xe9\x80\xff", bytes(range(216, 256)))
VECTOR_BLOCK = (0x01234567, 0x89ABCDEF)


def print_vectors():
    print("Block vectors (key, L, R -> L, R):")
    for key in VECTOR_KEYS:
        left, right = program_cipher(key).encipher(*VECTOR_BLOCK)
        print(f"  {key!r}: 0x{VECTOR_BLOCK[0]:08X}, 0x{VECTOR_BLOCK[1]:08X}"
              f" -> 0x{left:08X}, 0x{right:08X}")
    for box, entry, _ in CHANGED_WORDS:
        sboxes = program_sboxes()
        sboxes[box][entry] = published_tables()[1][box][entry]
        left, right = Cipher(b"Secret", 8, [0] * 10, sboxes).encipher(*VECTOR_BLOCK)
        print(f"  b'Secret' with S{box}[{entry}] published: 0x{left:08X}, 0x{right:08X}")
    plain = b"Kolvena!0123abcd"
    cipher = program_cipher(b"Secret").encrypt_buffer(plain)
    print(f"Buffer vector, key b'Secret', bytes {plain!r}:")
    print("  " + ", ".join(f"0x{b:02X}" for b in cipher))


if __name__ == "__main__":
    self_check()
    print_vectors()

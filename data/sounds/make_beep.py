#!/usr/bin/python3
"""Writes the beat sound: a short, soft bell-like tone (16-bit mono WAV, 44.1 kHz).

usage: make_beep.py OUT.wav

A 1175 Hz tone (D6) with a quieter octave and fifth above, a 4 ms rise and an
exponential fade over 110 ms: short enough for fast heart rates (a beat every 300 ms
still ends before the next), soft enough to listen to for a whole session.
"""

import math
import struct
import sys
import wave

RATE = 44100
LENGTH = 0.11      # s
RISE = 0.004       # s
DECAY = 0.028      # s, time constant of the fade
PARTIALS = [(1175.0, 1.0), (2350.0, 0.22), (3525.0, 0.08)]
PEAK = 0.45        # of full scale


def samples():
    n = int(RATE * LENGTH)
    norm = sum(a for _, a in PARTIALS)
    for i in range(n):
        t = i / RATE
        envelope = min(1.0, t / RISE) * math.exp(-t / DECAY)
        # The last 5 ms fade to silence, so the sound ends without a click.
        envelope *= min(1.0, (LENGTH - t) / 0.005)
        value = sum(a * math.sin(2 * math.pi * f * t) for f, a in PARTIALS) / norm
        yield int(round(32767 * PEAK * envelope * value))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_beep.py OUT.wav")
    with wave.open(sys.argv[1], "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples()))


if __name__ == "__main__":
    main()

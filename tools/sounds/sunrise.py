#!/usr/bin/env python3
"""Writes the home page's music, a few bars of a rising tune, as a WAV on standard output.

Encode it with lame (Debian package lame):
    python3 tools/sounds/sunrise.py > sunrise.wav && lame -m m -b 48 sunrise.wav Data/sounds/Sunrise.mp3
"""
import math
import struct
import sys
import wave

RATE = 44100
BEAT = 0.5  # seconds, 120 beats a minute

# (MIDI note, beats) per voice: a melody over a slow bass, four bars in 4/4.
MELODY = [(60, 1), (64, 1), (67, 1), (72, 1), (71, 1), (67, 1), (64, 2),
          (62, 1), (65, 1), (69, 1), (74, 1), (72, 2), (67, 2)]
BASS = [(48, 4), (43, 4), (41, 4), (48, 4)]


def frequency(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def render(voice, gain, samples):
    at = 0
    for note, beats in voice:
        length = int(beats * BEAT * RATE)
        f = frequency(note)
        for i in range(length):
            t = i / RATE
            envelope = min(1.0, t / 0.02) * math.exp(-2.5 * t)
            tone = math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t)
            samples[at + i] += gain * envelope * tone
        at += length


def main():
    total = int(sum(b for _, b in MELODY) * BEAT * RATE)
    samples = [0.0] * total
    render(MELODY, 0.35, samples)
    render(BASS, 0.25, samples)
    out = wave.open(sys.stdout.buffer, "wb")
    out.setnchannels(1)
    out.setsampwidth(2)
    out.setframerate(RATE)
    out.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))
    out.close()


main()

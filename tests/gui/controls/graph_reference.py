"""Reference responses for the response-graph tests, from the textbook forms of each filter.

Reads a JSON list of cases from the file named by the first argument and prints a JSON list of
{"mag": [...dB], "phase": [...rad]} in the same order. The phase is that of the denominator
minus that of the numerator (the negated phase of H) for the biquads, and the phase of H for the
FIR filters.
"""
import json
import sys

import numpy as np

FS = 48000.0
ANGLE_48K = 0.0001309       # 2 pi / 48000 as the curves use it
ANGLE_96K = 6.545e-05       # 2 pi / 96000


def q_of(bandwidth):
    return 2.0 ** (bandwidth / 2.0) / (2.0 ** bandwidth - 1.0)


def analog(num, den, s):
    return np.polyval(num, s) / np.polyval(den, s)


def peaking(case, f):
    # Analog peaking prototype, bilinear transform warped at the centre frequency.
    gain_linear = 10.0 ** (case["gain"] / 20.0)
    q = q_of(case["bw"])
    k = np.tan(case["f0"] * ANGLE_48K / 2.0)
    s = 1j * np.tan(f * ANGLE_48K / 2.0) / k
    if gain_linear >= 1.0:
        h = analog([1.0, gain_linear / q, 1.0], [1.0, 1.0 / q, 1.0], s)
    else:
        h = analog([1.0, 1.0 / q, 1.0], [1.0, 1.0 / (gain_linear * q), 1.0], s)
    return h


def shelf(case, f):
    # The audio-EQ cookbook's analog shelves, bilinear transform warped at the corner.
    a = 10.0 ** (case["gain"] / 40.0)
    q = q_of(case["bw"])
    w0 = case["f0"] * ANGLE_48K
    s = 1j * np.tan(f * ANGLE_48K / 2.0) / np.tan(w0 / 2.0)
    r = np.sqrt(a) / q
    if case["high"]:
        return a * analog([a, r, 1.0], [1.0, r, a], s)
    return a * analog([1.0, r, a], [a, r, 1.0], s)


def allpass1(case, f):
    # First-order all-pass: unit magnitude, phase of H = -2 atan(tan(x/2) / tan(w0/2)).
    theta = case["angle"]
    t = np.tan(theta * 3.1416 / 360.0)
    fc = 20000.0 if t <= 0 else min(20000.0, max(20.0, case["f0"] / t))
    ratio = np.tan(f * ANGLE_48K / 2.0) / np.tan(fc * ANGLE_48K / 2.0)
    return np.exp(-2j * np.arctan(ratio))


def allpass2(case, f):
    # Second-order all-pass from its pole pair: zeros at the mirrored poles.
    f0 = case["f0"]
    q = q_of(case["bw"])
    r0 = f0 / 19200.0 + 0.001
    r = min(0.999999, max(1.0 - r0, np.log10(q + 0.5) / 1.86 * r0 + 1.0 - r0))
    w0 = f0 * ANGLE_48K
    poles = np.roots([1.0, -2.0 * r * np.cos(w0), r * r])
    z = np.exp(1j * f * ANGLE_48K)
    num = r * r * np.prod([z - 1.0 / np.conj(p) for p in poles], axis=0)
    den = np.prod([z - p for p in poles], axis=0)
    return num / den


def butterworth_db(case, f):
    # Bilinear Butterworth magnitude at 96 kHz; a high-pass is the low-pass mirrored at half
    # the rate. power 2 gives the Linkwitz-Riley square.
    x = f * ANGLE_96K
    if case["high"]:
        theta = (48000.0 - case["f0"]) * 3.273e-05
        x = np.pi - x
    else:
        theta = case["f0"] * 3.273e-05
    ratio = np.tan(x / 2.0) / np.tan(theta)
    db = -10.0 * np.log10(1.0 + ratio ** (2 * case["order"]))
    return db * case.get("power", 1)


def fir_taps(case):
    length = case["length"]
    centre = length // 2
    window = np.kaiser(length, 12.265)
    m = np.arange(length) - centre

    def low(fc):
        return 2.0 * fc / FS * np.sinc(2.0 * fc / FS * m)

    mode = case["mode"]
    if mode == "high":
        ideal = -low(case["fh"])
        ideal[centre] += 1.0
    elif mode == "low":
        ideal = low(case["fl"])
    else:
        ideal = low(case["fl"]) - low(case["fh"])
    return ideal * window


def fir_response(taps, f):
    omega = np.floor(f)[:, None] * 2.0 * np.pi / FS
    k = np.arange(len(taps))[None, :]
    return np.sum(np.asarray(taps)[None, :] * np.exp(-1j * omega * k), axis=1)


def main():
    with open(sys.argv[1]) as source:
        cases = json.load(source)
    out = []
    for case in cases:
        f = np.asarray(case["freqs"], dtype=float)
        kind = case["kind"]
        if kind == "butterworth":
            out.append({"mag": butterworth_db(case, f).tolist(), "phase": []})
            continue
        if kind == "peaking":
            h = peaking(case, f)
        elif kind == "shelf":
            h = shelf(case, f)
        elif kind == "allpass1":
            h = allpass1(case, f)
        elif kind == "allpass2":
            h = allpass2(case, f)
        elif kind == "fir":
            h = fir_response(fir_taps(case), f)
        elif kind == "taps":
            h = fir_response(case["taps"], f)
        else:
            raise SystemExit("unknown case " + kind)
        mag = 20.0 * np.log10(np.maximum(np.abs(h), 1e-300))
        # The FIR curves carry the phase of H itself.
        phase = np.angle(h) if kind in ("fir", "taps") else -np.angle(h)
        out.append({"mag": mag.tolist(), "phase": phase.tolist()})
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    main()

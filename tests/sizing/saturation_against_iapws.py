"""The core's saturation pressure against Debian's python3-iapws, an implementation of IAPWS-IF97
that shares nothing with it, at every whole degree from 1 °C to 373 °C: equal to nine significant
digits.

Usage: saturation_against_iapws.py SATURATION_PRESSURES_PROGRAM
"""
import subprocess
import sys

from iapws import iapws97


def main():
    printed = subprocess.run([sys.argv[1]], capture_output=True, check=True, text=True).stdout
    failures = []
    for line in printed.splitlines():
        celsius, pressure = line.split()
        expected = iapws97._PSat_T(int(celsius) + 273.15)
        if abs(float(pressure) / expected - 1) > 5e-9:
            failures.append(f"{celsius} °C: core {pressure} MPa, python3-iapws {expected!r} MPa")
    if len(printed.splitlines()) != 373:
        failures.append(f"{len(printed.splitlines())} temperatures instead of 373")
    print("\n".join(failures) or "373 temperatures agree to nine digits")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the sample models of this folder: a cube whose faces carry materials 1 to 6, and a
wavy sheet whose height is also its vertex function (COFF)."""
import math

def cube():
    v = [(x, y, z) for z in (0, 1) for y in (0, 1) for x in (0, 1)]
    faces = [(0, 2, 3, 1, 1), (4, 5, 7, 6, 2), (0, 1, 5, 4, 3),
             (2, 6, 7, 3, 4), (0, 4, 6, 2, 5), (1, 3, 7, 5, 6)]
    with open('cube_materials.off', 'w') as f:
        f.write('OFF\n%d %d 0\n' % (len(v), len(faces)))
        for p in v:
            f.write('%g %g %g\n' % p)
        for a, b, c, d, m in faces:
            f.write('4 %d %d %d %d %d\n' % (a, b, c, d, m))

def wave(n=24):
    with open('wave_function.off', 'w') as f:
        f.write('COFF\n%d %d 0\n' % (n * n, 2 * (n - 1) * (n - 1)))
        for j in range(n):
            for i in range(n):
                x = -1 + 2 * i / (n - 1)
                y = -1 + 2 * j / (n - 1)
                z = 0.25 * math.sin(3 * x) * math.cos(3 * y)
                f.write('%.6g %.6g %.6g %.6g\n' % (x, y, z, z))
        for j in range(n - 1):
            for i in range(n - 1):
                a = j * n + i
                f.write('3 %d %d %d\n3 %d %d %d\n' % (a, a + 1, a + n + 1, a, a + n + 1, a + n))

if __name__ == '__main__':
    cube()
    wave()

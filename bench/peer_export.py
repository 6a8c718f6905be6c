#!/usr/bin/python3
# VTK's side of the PNG export benchmark (bench_export): the same surface as the benchmark's
# OFF file, built in memory, shown in a window of 800 x 600 with a parallel projection framed
# as the view frames it (the height shows two thirds of the model's radius), then saved as a
# PNG with vtkWindowToImageFilter (which renders the window again) and vtkPNGWriter once for
# every line read from stdin; each answer is the seconds that took.
#
# Usage: peer_export.py flat|sphere NX NY OUTPUT.png

import math
import sys
import time

import numpy as np
import vtk
from vtk.util import numpy_support


def flat(nx, ny):
    i, j = np.meshgrid(np.arange(nx + 1), np.arange(ny + 1))
    points = np.column_stack([(i * 2.0 / nx - 1).ravel(), (j * 1.0 / ny - 0.5).ravel(),
                              np.zeros((nx + 1) * (ny + 1))])
    jj, ii = np.meshgrid(np.arange(ny), np.arange(nx), indexing="ij")
    a = (jj * (nx + 1) + ii).ravel()
    b, c, d = a + 1, a + nx + 2, a + nx + 1
    triangles = np.empty((2 * a.size, 3), dtype=np.int64)
    triangles[0::2] = np.column_stack([a, b, c])
    triangles[1::2] = np.column_stack([a, c, d])
    return points, triangles


def sphere(nx, ny):
    rings = ny - 1
    theta = math.pi * np.arange(1, rings + 1) / ny
    phi = 2 * math.pi * np.arange(nx) / nx
    t, p = np.meshgrid(theta, phi, indexing="ij")
    ring = np.column_stack([(np.sin(t) * np.cos(p)).ravel(), (np.sin(t) * np.sin(p)).ravel(),
                            np.cos(t).ravel()])
    points = np.vstack([ring, [[0, 0, 1], [0, 0, -1]]])
    north, south = rings * nx, rings * nx + 1
    i = np.arange(nx)
    cap = np.column_stack([np.full(nx, north), i, (i + 1) % nx])
    r, ii = np.meshgrid(np.arange(rings - 1), i, indexing="ij")
    a = (r * nx + ii).ravel()
    b = (r * nx + (ii + 1) % nx).ravel()
    c, d = b + nx, a + nx
    body = np.empty((2 * a.size, 3), dtype=np.int64)
    body[0::2] = np.column_stack([a, d, c])
    body[1::2] = np.column_stack([a, c, b])
    bottom = np.column_stack([np.full(nx, south), (rings - 1) * nx + (i + 1) % nx,
                              (rings - 1) * nx + i])
    return points, np.vstack([cap, body, bottom])


def main():
    kind, nx, ny, png = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    points, triangles = sphere(nx, ny) if kind == "sphere" else flat(nx, ny)

    poly = vtk.vtkPolyData()
    pts = vtk.vtkPoints()
    pts.SetData(numpy_support.numpy_to_vtk(points, deep=True))
    poly.SetPoints(pts)
    cells = vtk.vtkCellArray()
    offsets = np.arange(0, 3 * len(triangles) + 1, 3, dtype=np.int64)
    cells.SetData(numpy_support.numpy_to_vtkIdTypeArray(offsets, deep=True),
                  numpy_support.numpy_to_vtkIdTypeArray(triangles.ravel().copy(), deep=True))
    poly.SetPolys(cells)

    mapper = vtk.vtkPolyDataMapper()
    mapper.SetInputData(poly)
    actor = vtk.vtkActor()
    actor.SetMapper(mapper)
    renderer = vtk.vtkRenderer()
    renderer.AddActor(actor)
    renderer.SetBackground(83 / 255, 88 / 255, 112 / 255)
    window = vtk.vtkRenderWindow()
    window.SetSize(800, 600)
    window.AddRenderer(renderer)

    lo, hi = points.min(axis=0), points.max(axis=0)
    centre = (lo + hi) / 2
    radius = float(np.linalg.norm(hi - lo) / 2)
    camera = renderer.GetActiveCamera()
    camera.ParallelProjectionOn()
    camera.SetFocalPoint(*centre)
    camera.SetPosition(centre[0], centre[1], centre[2] + 4 * radius)
    camera.SetViewUp(0, 1, 0)
    camera.SetParallelScale(radius / 3)
    renderer.ResetCameraClippingRange()
    window.Render()

    capture = vtk.vtkWindowToImageFilter()
    capture.SetInput(window)
    capture.ReadFrontBufferOff()
    writer = vtk.vtkPNGWriter()
    writer.SetFileName(png)
    writer.SetInputConnection(capture.GetOutputPort())

    print("ready", flush=True)
    for _ in sys.stdin:
        start = time.perf_counter()
        capture.Modified()
        writer.Write()
        print(time.perf_counter() - start, flush=True)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""VTK peer of bench_rebuilds: the same wavy sheet in a window of the same size, and the same
five changes, each timed up to the end of the render that shows it. Prints one line per
operation: its name, a tab and milliseconds.
Usage: peer_rebuilds.py TRIANGLES WIDTH HEIGHT"""
import sys
import time

import numpy as np
from vtkmodules.util import numpy_support
from vtkmodules.vtkCommonCore import vtkPoints
from vtkmodules.vtkCommonDataModel import vtkCellArray, vtkPlane, vtkPolyData
from vtkmodules.vtkFiltersCore import vtkAppendPolyData, vtkContourFilter, vtkCutter
from vtkmodules.vtkFiltersGeneral import vtkExtractSelectedFrustum
from vtkmodules.vtkRenderingCore import (vtkActor, vtkAreaPicker, vtkDataSetMapper,
                                         vtkPolyDataMapper, vtkRenderer, vtkRenderWindow)
import vtkmodules.vtkRenderingOpenGL2  # noqa: F401 (the render window's implementation)


def sheet(triangles):
    """The sheet of bench/benchfiles.h (surfaceOf) as poly data with its height as scalars."""
    nx = max(1, round(triangles ** 0.5))
    ny = max(1, triangles // (2 * nx))
    nx = max(1, triangles // (2 * ny))
    i, j = np.meshgrid(np.arange(nx + 1), np.arange(ny + 1))
    x = (i / nx).ravel()
    y = (j / nx).ravel()
    z = 0.05 * np.sin(12.0 * x) * np.cos(9.0 * y)
    points = vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(np.column_stack([x, y, z]), deep=True))
    qi, qj = np.meshgrid(np.arange(nx), np.arange(ny))
    a = (qi + (nx + 1) * qj).ravel()
    b, d = a + 1, a + nx + 1
    e = d + 1
    tri = np.empty((2 * a.size, 4), dtype=np.int64)
    tri[0::2] = np.column_stack([np.full(a.size, 3), a, b, e])
    tri[1::2] = np.column_stack([np.full(a.size, 3), a, e, d])
    cells = vtkCellArray()
    cells.SetCells(tri.shape[0], numpy_support.numpy_to_vtkIdTypeArray(tri.ravel(), deep=True))
    poly = vtkPolyData()
    poly.SetPoints(points)
    poly.SetPolys(cells)
    scalars = numpy_support.numpy_to_vtk(z, deep=True)
    scalars.SetName("z")
    poly.GetPointData().SetScalars(scalars)
    return poly, nx, ny


def main():
    triangles, width, height = (int(v) for v in sys.argv[1:4])
    poly, nx, ny = sheet(triangles)
    renderer = vtkRenderer()
    window = vtkRenderWindow()
    window.SetSize(width, height)
    window.AddRenderer(renderer)
    mapper = vtkPolyDataMapper()
    mapper.SetInputData(poly)
    mapper.ScalarVisibilityOff()
    base = vtkActor()
    base.SetMapper(mapper)
    renderer.AddActor(base)
    renderer.ResetCamera()
    window.Render()
    window.Render()

    def timed(name, what):
        start = time.perf_counter()
        added = what()
        window.Render()
        print(f"{name}\t{(time.perf_counter() - start) * 1000:.1f}", flush=True)
        for actor in added:
            renderer.RemoveActor(actor)
        base.VisibilityOn()
        window.Render()

    def show(algorithm_or_data, hide_base=False, dataset=False):
        m = vtkDataSetMapper() if dataset else vtkPolyDataMapper()
        if hasattr(algorithm_or_data, "GetOutputPort"):
            m.SetInputConnection(algorithm_or_data.GetOutputPort())
        else:
            m.SetInputData(algorithm_or_data)
        m.ScalarVisibilityOff()
        actor = vtkActor()
        actor.SetMapper(m)
        renderer.AddActor(actor)
        if hide_base:
            base.VisibilityOff()
        return [actor]

    def band():
        # The left half of the sheet on the screen, as the view's band catches it.
        renderer.SetWorldPoint(-0.01, ny / nx + 0.01, 0, 1)
        renderer.WorldToDisplay()
        lo = renderer.GetDisplayPoint()
        renderer.SetWorldPoint(0.5, -0.01, 0, 1)
        renderer.WorldToDisplay()
        hi = renderer.GetDisplayPoint()
        picker = vtkAreaPicker()
        picker.AreaPick(min(lo[0], hi[0]), min(lo[1], hi[1]), max(lo[0], hi[0]),
                        max(lo[1], hi[1]), renderer)
        extract = vtkExtractSelectedFrustum()
        extract.SetFrustum(picker.GetFrustum())
        extract.SetInputData(poly)
        actor = show(extract, dataset=True)
        actor[0].GetProperty().SetColor(1, 0, 0)
        return actor

    def cut():
        plane = vtkPlane()
        plane.SetOrigin(0.5, ny / nx / 2, 0)
        plane.SetNormal(1, 0, 0)
        cutter = vtkCutter()
        cutter.SetCutFunction(plane)
        cutter.SetInputData(poly)
        return show(cutter)

    def isolines():
        contour = vtkContourFilter()
        contour.SetInputData(poly)
        lo, hi = poly.GetPointData().GetScalars().GetRange()
        contour.GenerateValues(8, lo, hi)
        return show(contour)

    clone = vtkPolyData()

    def copy():
        clone.DeepCopy(poly)
        return show(clone)

    clone_actor = []

    def join():
        # The joined models are hidden, as the view's objects panel hides them.
        append = vtkAppendPolyData()
        append.AddInputData(poly)
        append.AddInputData(clone)
        for actor in clone_actor:
            actor.VisibilityOff()
        return show(append, hide_base=True)

    timed("redraw", lambda: [])
    timed("rubber band over half", band)
    timed("plane cut of a mesh", cut)
    timed("isolines, 8 levels", isolines)

    def copy_kept():
        clone_actor.extend(copy())
        return []

    timed("clone", copy_kept)
    timed("join model + clone", join)
    for actor in clone_actor:
        renderer.RemoveActor(actor)


if __name__ == "__main__":
    main()

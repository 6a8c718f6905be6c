"""Peer of bench_picks: VTK's point and cell pickers on the same triangles, in a window of the
same size, answering one pick per line read.

Arguments: the mesh file bench_picks wrote (two int32 counts, the vertices as float64 triples,
the triangles as int32 triples), the window's width and height. Each input line is
"point X Y Z" or "cell X Y Z": the pick is made at the window position of that model point,
and the answer is "pick-ms redraw-ms id" (the picked point or cell, -1 for none).
"""
import sys
import time

import numpy
import vtkmodules.all as vtk
from vtkmodules.util import numpy_support


def load(path):
    with open(path, "rb") as f:
        nv, nt = numpy.fromfile(f, dtype=numpy.int32, count=2)
        xyz = numpy.fromfile(f, dtype=numpy.float64, count=3 * nv).reshape(nv, 3)
        tri = numpy.fromfile(f, dtype=numpy.int32, count=3 * nt).reshape(nt, 3)
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(xyz, deep=True))
    cells = numpy.hstack([numpy.full((nt, 1), 3, dtype=numpy.int64), tri.astype(numpy.int64)])
    ids = numpy_support.numpy_to_vtkIdTypeArray(cells.ravel(), deep=True)
    polys = vtk.vtkCellArray()
    polys.SetCells(int(nt), ids)
    mesh = vtk.vtkPolyData()
    mesh.SetPoints(points)
    mesh.SetPolys(polys)
    return mesh


def main():
    path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    mesh = load(path)
    mapper = vtk.vtkPolyDataMapper()
    mapper.SetInputData(mesh)
    actor = vtk.vtkActor()
    actor.SetMapper(mapper)
    renderer = vtk.vtkRenderer()
    renderer.AddActor(actor)
    renderer.GetActiveCamera().ParallelProjectionOn()
    window = vtk.vtkRenderWindow()
    window.SetSize(width, height)
    window.AddRenderer(renderer)
    renderer.ResetCamera()
    window.Render()
    pickers = {"point": vtk.vtkPointPicker(), "cell": vtk.vtkCellPicker()}
    print("ready", flush=True)
    for line in sys.stdin:
        words = line.split()
        if len(words) != 4 or words[0] not in pickers:
            print("? ? -1", flush=True)
            continue
        picker = pickers[words[0]]
        renderer.SetWorldPoint(float(words[1]), float(words[2]), float(words[3]), 1.0)
        renderer.WorldToDisplay()
        x, y, _ = renderer.GetDisplayPoint()
        start = time.perf_counter()
        picker.Pick(x, y, 0, renderer)
        picked = time.perf_counter()
        window.Render()
        drawn = time.perf_counter()
        found = picker.GetPointId() if words[0] == "point" else picker.GetCellId()
        print("%.3f %.3f %d" % (1e3 * (picked - start), 1e3 * (drawn - picked), found), flush=True)


if __name__ == "__main__":
    main()

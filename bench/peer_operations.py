#!/usr/bin/python3
# The peer of bench_operations: VTK's filters doing the same operations on the same data,
# each timed with the render of its result (for the model information, the redraw of the
# model) in a window of the view's size. Prints one line
# "name milliseconds" per operation; bench_operations runs it between its own rounds.
#
# Data, as bench_operations makes them:
#   sheet   - 1,000,000 triangles (500 x 1000 squares, two each), shared vertices
#   soup    - the same triangles, three vertices of their own each
#   hexes   - 100 x 100 x 100 hexahedra of an unstructured mesh
#   grid    - a structured grid of 100 x 100 x 100 vertices (970,299 cells), f = x^2+y^2+z^2
import sys
import time

import numpy as np
import vtk
from vtk.util import numpy_support as nps

WIDTH, HEIGHT = 1024, 768
ROWS, COLS = 500, 1000
HEX = 100
GRID = 100
SPLICE_TOLERANCE = 1e-6
ISO_VALUE = 0.5
PLANE_POINT = (0.1, -0.05, 0.2)
PLANE_NORMAL = (0.3, 0.2, 1.0)


def points_of(xyz):
    points = vtk.vtkPoints()
    points.SetData(nps.numpy_to_vtk(np.ascontiguousarray(xyz, dtype=np.float64), deep=1))
    return points


def cells_of(ids, n):
    count = len(ids) // n
    offsets = np.arange(0, (count + 1) * n, n, dtype=np.int64)
    cells = vtk.vtkCellArray()
    cells.SetData(nps.numpy_to_vtkIdTypeArray(offsets, deep=1),
                  nps.numpy_to_vtkIdTypeArray(np.ascontiguousarray(ids, dtype=np.int64), deep=1))
    return cells


def sheet_triangles():
    nx = COLS + 1
    y, x = np.mgrid[0:ROWS, 0:COLS]
    a = (x + nx * y).ravel()
    b, d = a + 1, a + nx
    e = d + 1
    return np.stack([a, b, e, a, e, d], axis=1).reshape(-1)


def sheet_points():
    ny, nx = ROWS + 1, COLS + 1
    y, x = np.mgrid[0:ny, 0:nx]
    z = ((x * y) % 7) * 0.1
    return np.stack([x.ravel(), y.ravel(), z.ravel()], axis=1).astype(np.float64)


def make_sheet():
    poly = vtk.vtkPolyData()
    poly.SetPoints(points_of(sheet_points()))
    poly.SetPolys(cells_of(sheet_triangles(), 3))
    return poly


def make_soup():
    ids = sheet_triangles()
    poly = vtk.vtkPolyData()
    poly.SetPoints(points_of(sheet_points()[ids]))
    poly.SetPolys(cells_of(np.arange(len(ids)), 3))
    return poly


def make_hexes():
    n = HEX + 1
    k, j, i = np.mgrid[0:n, 0:n, 0:n]
    xyz = np.stack([i.ravel(), j.ravel(), k.ravel()], axis=1).astype(np.float64)
    k, j, i = np.mgrid[0:HEX, 0:HEX, 0:HEX]
    v = (i + n * (j + n * k)).ravel()
    up, far = n, n * n
    hexes = np.stack([v, v + 1, v + 1 + up, v + up,
                      v + far, v + 1 + far, v + 1 + up + far, v + up + far], axis=1).reshape(-1)
    grid = vtk.vtkUnstructuredGrid()
    grid.SetPoints(points_of(xyz))
    grid.SetCells(vtk.VTK_HEXAHEDRON, cells_of(hexes, 8))
    return grid


def make_grid():
    n = GRID
    t = -1 + 2.0 * np.arange(n) / (n - 1)
    z, y, x = np.meshgrid(t, t, t, indexing='ij')
    xyz = np.stack([x.ravel(), y.ravel(), z.ravel()], axis=1)
    grid = vtk.vtkStructuredGrid()
    grid.SetDimensions(n, n, n)
    grid.SetPoints(points_of(xyz))
    f = nps.numpy_to_vtk((xyz ** 2).sum(axis=1), deep=1)
    f.SetName('r2')
    grid.GetPointData().SetScalars(f)
    return grid


class Window:
    def __init__(self):
        self.window = vtk.vtkRenderWindow()
        self.window.SetSize(WIDTH, HEIGHT)
        self.renderer = vtk.vtkRenderer()
        self.window.AddRenderer(self.renderer)
        self.actor = None

    def show(self, data):
        if self.actor is not None:
            self.renderer.RemoveActor(self.actor)
        mapper = vtk.vtkDataSetMapper()
        mapper.SetInputData(data)
        mapper.ScalarVisibilityOff()
        self.actor = vtk.vtkActor()
        self.actor.SetMapper(mapper)
        self.renderer.AddActor(self.actor)
        self.renderer.ResetCamera()
        self.window.Render()


def timed(name, window, make, shown=None):
    # With `shown` the window shows that model already, and the operation ends with a
    # redraw of it; otherwise it shows the result.
    if shown is not None:
        window.show(shown)
    start = time.perf_counter()
    result = make()
    if shown is not None:
        window.window.Render()
    else:
        window.show(result)
    ms = (time.perf_counter() - start) * 1000
    print(f'{name} {ms:.1f}', flush=True)


def model_info(sheet):
    edges = vtk.vtkFeatureEdges()
    edges.SetInputData(sheet)
    edges.BoundaryEdgesOn()
    edges.FeatureEdgesOff()
    edges.NonManifoldEdgesOff()
    edges.ManifoldEdgesOff()
    edges.Update()
    sizes = vtk.vtkCellSizeFilter()
    sizes.SetInputData(sheet)
    sizes.ComputeAreaOn()
    sizes.Update()
    area = nps.vtk_to_numpy(sizes.GetOutput().GetCellData().GetArray('Area'))
    _ = (area.min(), area.max(), edges.GetOutput().GetNumberOfLines())
    return edges.GetOutput()


def splice(soup):
    clean = vtk.vtkCleanPolyData()
    clean.SetInputData(soup)
    clean.ToleranceIsAbsoluteOn()
    clean.SetAbsoluteTolerance(SPLICE_TOLERANCE)
    clean.Update()
    return clean.GetOutput()


def surface(hexes):
    f = vtk.vtkDataSetSurfaceFilter()
    f.SetInputData(hexes)
    f.Update()
    return f.GetOutput()


def isosurface(grid):
    f = vtk.vtkContourFilter()
    f.SetInputData(grid)
    f.SetValue(0, ISO_VALUE)
    f.Update()
    return f.GetOutput()


def plane_cut(grid):
    plane = vtk.vtkPlane()
    plane.SetOrigin(*PLANE_POINT)
    plane.SetNormal(*PLANE_NORMAL)
    f = vtk.vtkCutter()
    f.SetInputData(grid)
    f.SetCutFunction(plane)
    f.Update()
    return f.GetOutput()


def main():
    global WIDTH, HEIGHT
    wanted = set()
    for arg in sys.argv[1:]:
        if arg.startswith('--size='):
            WIDTH, HEIGHT = (int(v) for v in arg[len('--size='):].split('x'))
        else:
            wanted.add(arg)
    window = Window()
    sheet, soup, hexes, grid = make_sheet(), make_soup(), make_hexes(), make_grid()
    operations = [
        ('model_information', lambda: model_info(sheet), sheet),
        ('merge_vertices', lambda: splice(soup), None),
        ('surface_of_hexahedra', lambda: surface(hexes), None),
        ('isosurface', lambda: isosurface(grid), None),
        ('smooth_plane_cut', lambda: plane_cut(grid), None),
    ]
    for name, make, shown in operations:
        if not wanted or name in wanted:
            timed(name, window, make, shown)


if __name__ == '__main__':
    main()

#pragma once

#include "model/heaparray.h"
#include "model/transformclass.h"

#include <memory>

// A model's cut plane: a point and a normal, the outline where the plane meets the model's
// (enlarged) bounding box, and a transform of its own for dragging it in the view.
class ClipPlaneClass
{
public:
    ClipPlaneClass();
    ~ClipPlaneClass();

    ClipPlaneClass *clone() const;
    void fitToBox(const float lo[3], const float hi[3]);
    void copyTransform(const TransformClass &t);
    void draw() const;

    void rotateX(float a) { transform->rotateX(a); }
    void rotateY(float a) { transform->rotateY(a); }
    void rotateZ(float a) { transform->rotateZ(a); }
    void moveX(float d) { transform->moveX(d); }
    void moveY(float d) { transform->moveY(d); }
    void moveZ(float d) { transform->moveZ(d); }

    HeapArray<float> polygon;   // x, y, z per outline point
    int count;
    unsigned char flag = 0;
    double point[3];
    double normal[3];
    std::unique_ptr<TransformClass> transform;
};

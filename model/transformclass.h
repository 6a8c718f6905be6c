#pragma once

// A model's (or clip plane's) 4x4 column-major transform with its linear and rotation parts
// and the accumulated scale factor. Rotations pre-multiply, turning about the view's axes.
class TransformClass
{
public:
    TransformClass();

    void reset();
    TransformClass *clone() const;

    void rotateX(float angle);
    void rotateY(float angle);
    void rotateZ(float angle);
    void applyRotationX(float angle);
    void applyRotationY(float angle);
    void applyRotationZ(float angle);
    void moveX(float d);
    void moveY(float d);
    void moveZ(float d);
    void scale(float f);
    float getTranslationLength() const;
    void updateLinearMatrix();
    void updateRotationMatrix();

    float matrix[16];
    float linearMatrix[16];
    float rotationMatrix[16];
    float scaleFactor;

private:
    void preMultiply(const float r[16]);
};

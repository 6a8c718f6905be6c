/*
 * Keeps a column-major 4x4 transform: rotations pre-multiply it, moves add to its translation
 * column, and scale multiplies its top three rows while recording the factor. The rotate, move and
 * scale methods leave linearMatrix and rotationMatrix untouched, so callers refresh them with
 * updateLinearMatrix or updateRotationMatrix after changing matrix.
 */
#include "model/transformclass.h"

#include <algorithm>
#include <cmath>

namespace {

void setIdentity(float m[16])
{
    std::fill(m, m + 16, 0.0f);
    m[0] = m[5] = m[10] = m[15] = 1;
}

// A rotation matrix with the cosine and sine of `angle` at the given elements.
void rotation(float r[16], float angle, int c1, int c2, int minusSin, int plusSin)
{
    setIdentity(r);
    const float c = float(std::cos(double(angle)));
    const float s = float(std::sin(double(angle)));
    // Index k is row k % 4 of column k / 4; for X, row 1 column 2 gets +sin and row 2 column 1
    // gets -sin.
    r[c1] = c;
    r[c2] = c;
    r[minusSin] = -s;
    r[plusSin] = s;
}

} // namespace

TransformClass::TransformClass()
{
    reset();
}

void TransformClass::reset()
{
    setIdentity(matrix);
    setIdentity(linearMatrix);
    scaleFactor = 1;
    updateRotationMatrix();
}

TransformClass *TransformClass::clone() const
{
    return new TransformClass(*this);
}

void TransformClass::rotateX(float angle)
{
    applyRotationX(angle);
}

void TransformClass::rotateY(float angle)
{
    applyRotationY(angle);
}

void TransformClass::rotateZ(float angle)
{
    applyRotationZ(angle);
}

void TransformClass::applyRotationX(float angle)
{
    float r[16];
    rotation(r, angle, 5, 10, 6, 9);
    preMultiply(r);
}

void TransformClass::applyRotationY(float angle)
{
    float r[16];
    rotation(r, angle, 0, 10, 8, 2);
    preMultiply(r);
}

void TransformClass::applyRotationZ(float angle)
{
    float r[16];
    rotation(r, angle, 0, 5, 1, 4);
    preMultiply(r);
}

// matrix := r * matrix, both column-major.
void TransformClass::preMultiply(const float r[16])
{
    // The results go to a temporary because every output element still reads the old matrix.
    float out[16];
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += r[k * 4 + row] * matrix[col * 4 + k];
            out[col * 4 + row] = sum;
        }
    std::copy(out, out + 16, matrix);
}

void TransformClass::moveX(float d)
{
    // Rotations applied later also turn this translation, since pre-multiplying rotates column 3
    // too.
    matrix[12] += d;
}

void TransformClass::moveY(float d)
{
    matrix[13] += d;
}

void TransformClass::moveZ(float d)
{
    matrix[14] += d;
}

void TransformClass::scale(float f)
{
    scaleFactor *= f;
    // Column 3 is scaled as well, so the position grows with the model, while row 3 stays 0, 0, 0,
    // 1.
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 3; ++row)
            matrix[col * 4 + row] *= f;
}

float TransformClass::getTranslationLength() const
{
    return std::sqrt(matrix[12] * matrix[12] + matrix[13] * matrix[13] + matrix[14] * matrix[14]);
}

void TransformClass::updateLinearMatrix()
{
    std::copy(matrix, matrix + 12, linearMatrix);
    linearMatrix[12] = linearMatrix[13] = linearMatrix[14] = 0;
    linearMatrix[15] = 1;
}

void TransformClass::updateRotationMatrix()
{
    // Scaling is uniform, so dividing by the accumulated factor leaves the pure rotation: after
    // scale(2) every linear entry is doubled, and halving restores it.
    for (int i = 0; i < 12; ++i)
        rotationMatrix[i] = matrix[i] / scaleFactor;
    rotationMatrix[12] = rotationMatrix[13] = rotationMatrix[14] = 0;
    rotationMatrix[15] = 1;
}

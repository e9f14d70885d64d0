/*
 * Converts between engine matrices and Bullet transforms by copying the rotation part into
 * Bullet's transposed layout and the translation as it is, and computes a scene node's absolute
 * transform by walking its parent chain instead of reading cached absolute transforms. toBullet
 * removes scale by normalising each axis, and toEngine writes scale 1. placeNode reverses
 * worldTransformOf: it turns a world transform back into the node's relative position and
 * rotation.
 */
#include "platform/physics/TransformConversion.h"

namespace physics
{
namespace
{

irr::core::matrix4 absoluteMatrixOf(irr::scene::ISceneNode* node)
{
    // Each parent multiplies on the left, so for a node N under P under R the result is R.rel *
    // P.rel * N.rel.
    irr::core::matrix4 matrix = node->getRelativeTransformation();
    for (irr::scene::ISceneNode* parent = node->getParent(); parent; parent = parent->getParent())
        matrix = parent->getRelativeTransformation() * matrix;
    return matrix;
}

} // namespace

btTransform toBullet(const irr::core::matrix4& matrix)
{
    btMatrix3x3 basis;
    for (int j = 0; j < 3; ++j)
    {
        // Row j is the image of axis j, and dividing by its length removes scale: a row (2, 0, 0)
        // becomes (1, 0, 0). An axis of length SIMD_EPSILON or less is left unscaled, so a zero
        // row stays zero.
        btVector3 axis(matrix[4 * j], matrix[4 * j + 1], matrix[4 * j + 2]);
        btScalar length = axis.length();
        if (length > SIMD_EPSILON)
            axis /= length;
        for (int i = 0; i < 3; ++i)
            basis[i][j] = axis[i];
    }
    return btTransform(basis, toBullet(matrix.getTranslation()));
}

irr::core::matrix4 toEngine(const btTransform& transform)
{
    // The default engine matrix is the identity, so the untouched elements keep the last column
    // (0, 0, 0, 1) and each rotation row keeps length 1.
    irr::core::matrix4 matrix;
    const btMatrix3x3& basis = transform.getBasis();
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            matrix[4 * j + i] = float(basis[i][j]);
    matrix.setTranslation(toEngine(transform.getOrigin()));
    return matrix;
}

btTransform makeTransform(const irr::core::vector3df& position, const irr::core::vector3df& rotationDeg)
{
    irr::core::matrix4 matrix;
    // This matrix has no scale, so toBullet's normalisation leaves its rotation unchanged.
    matrix.setRotationDegrees(rotationDeg);
    matrix.setTranslation(position);
    return toBullet(matrix);
}

irr::core::vector3df rotationDegrees(const btTransform& transform)
{
    // The angles come from an engine matrix, so they follow the engine's own Euler order.
    return toEngine(transform).getRotationDegrees();
}

btTransform worldTransformOf(irr::scene::ISceneNode* node)
{
    if (!node)
        return btTransform::getIdentity();
    return toBullet(absoluteMatrixOf(node));
}

irr::core::vector3df worldScaleOf(irr::scene::ISceneNode* node)
{
    if (!node)
        return irr::core::vector3df(1.f, 1.f, 1.f);
    return absoluteMatrixOf(node).getScale();
}

void placeNode(irr::scene::ISceneNode* node, const btTransform& transform)
{
    if (!node)
        return;
    irr::core::matrix4 relative = toEngine(transform);
    irr::scene::ISceneNode* parent = node->getParent();
    if (parent && parent->getParent())
    {
        // Not directly under the root (whose transform is the identity).
        irr::core::matrix4 parentInverse;
        // When the parent's absolute matrix has no inverse (for example a zero scale), the world
        // transform is used unchanged as the relative one.
        if (absoluteMatrixOf(parent).getInverse(parentInverse))
            relative = parentInverse * relative;
    }
    node->setPosition(relative.getTranslation());
    node->setRotation(relative.getRotationDegrees());
    // Readers of the absolute position (state reports, cameras) see the new place now,
    // not after the next render.
    node->updateAbsolutePosition();
}

} // namespace physics

#pragma once

#include "engine/Math.h"

#include <cmath>

namespace Quellhorn::Engine {

// A collider's shape in world space for one test: a circle (centre and radius) or an oriented
// box (centre, unit axes and half extents). Shapes are closed: touching counts as overlapping,
// so a zero-sized shape still meets what it lies on. World units throughout.
struct Shape2D {
    enum class Kind { Circle = 0, Box = 1 };

    Kind kind = Kind::Circle;
    Vector2 center;
    float radius = 0;    // circles only
    Vector2 axisX{1, 0}; // boxes only: unit direction of the box's local x
    Vector2 axisY{0, 1}; // boxes only: unit direction of the box's local y
    Vector2 halfExtents; // boxes only: half the size along each axis

    // A circle of `r` around `c`.
    static Shape2D Circle(Vector2 c, float r) {
        Shape2D s;
        s.center = c;
        s.radius = r;
        return s;
    }
    // A box of `size` around `c`, turned `degrees` counter-clockwise.
    static Shape2D Box(Vector2 c, Vector2 size, float degrees) {
        Shape2D s;
        s.kind = Kind::Box;
        s.center = c;
        float a = degrees * Deg2Rad;
        s.axisX = {std::cos(a), std::sin(a)};
        s.axisY = {-s.axisX.y, s.axisX.x};
        s.halfExtents = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
        return s;
    }

    // The axis-aligned rectangle around the shape.
    Rect Bounds() const {
        Vector2 reach{radius, radius};
        if (kind == Kind::Box)
            reach = {std::fabs(axisX.x) * halfExtents.x + std::fabs(axisY.x) * halfExtents.y,
                     std::fabs(axisX.y) * halfExtents.x + std::fabs(axisY.y) * halfExtents.y};
        return Rect::MinMax(center - reach, center + reach);
    }

    // True when `point` lies inside or on the shape.
    bool Contains(Vector2 point) const {
        Vector2 d = point - center;
        if (kind == Kind::Circle)
            return d.SqrMagnitude() <= radius * radius;
        return std::fabs(Vector2::Dot(d, axisX)) <= halfExtents.x &&
               std::fabs(Vector2::Dot(d, axisY)) <= halfExtents.y;
    }

    // True when the two shapes share at least one point.
    static bool Overlap(const Shape2D& a, const Shape2D& b) {
        if (a.kind == Kind::Circle && b.kind == Kind::Circle) {
            float reach = a.radius + b.radius;
            return (a.center - b.center).SqrMagnitude() <= reach * reach;
        }
        if (a.kind == Kind::Box && b.kind == Kind::Box)
            return BoxBox(a, b);
        return a.kind == Kind::Circle ? CircleBox(a, b) : CircleBox(b, a);
    }

private:
    static bool CircleBox(const Shape2D& circle, const Shape2D& box) {
        Vector2 d = circle.center - box.center;
        float x = Vector2::Dot(d, box.axisX), y = Vector2::Dot(d, box.axisY);
        Vector2 outside{std::fabs(x) - box.halfExtents.x, std::fabs(y) - box.halfExtents.y};
        outside = {std::max(outside.x, 0.0f), std::max(outside.y, 0.0f)};
        return outside.SqrMagnitude() <= circle.radius * circle.radius;
    }

    // Separating axes: the two boxes are apart exactly when one of their four edge normals
    // separates their projections.
    static bool BoxBox(const Shape2D& a, const Shape2D& b) {
        Vector2 d = b.center - a.center;
        const Vector2 axes[4] = {a.axisX, a.axisY, b.axisX, b.axisY};
        for (Vector2 n : axes) {
            float ra = std::fabs(Vector2::Dot(a.axisX, n)) * a.halfExtents.x +
                       std::fabs(Vector2::Dot(a.axisY, n)) * a.halfExtents.y;
            float rb = std::fabs(Vector2::Dot(b.axisX, n)) * b.halfExtents.x +
                       std::fabs(Vector2::Dot(b.axisY, n)) * b.halfExtents.y;
            if (std::fabs(Vector2::Dot(d, n)) > ra + rb)
                return false;
        }
        return true;
    }
};

} // namespace Quellhorn::Engine

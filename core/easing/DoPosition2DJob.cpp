#include "core/easing/DoPosition2DJob.h"

#include <cmath>

namespace Quellhorn::Core::Easing {

void DoPosition2DJob::Execute(int index) const {
    const float now = useUnscaledTime[index] != 0 ? unscaledTime : scaledTime;
    const Engine::Vector2 time = timeData[index];
    float t = (now - time.x) / (time.y - time.x);
    // A zero duration gives 0/0 or x/0 here; both count as landed.
    if (std::isnan(t) || t > 1)
        t = 1;
    if (t < 0)
        t = 0;
    const float e = easingFunctions[index](t);
    const Engine::Vector2 from = startPositions[index];
    const Engine::Vector2 to = targets[index];
    // Weighted so that e = 1 gives the target exactly and e = 0 the start exactly.
    const float keep = 1 - e;
    positions[index] = {from.x * keep + to.x * e, from.y * keep + to.y * e};
}

void DoPosition2DJob::Execute(int begin, int end) const {
    for (int index = begin; index < end; ++index)
        Execute(index);
}

} // namespace Quellhorn::Core::Easing

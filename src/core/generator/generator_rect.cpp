#include "generator/generator_rect.h"

#include <algorithm>

namespace corvane {

namespace {
std::int32_t hold(std::int64_t low, std::int64_t value, std::int64_t high) {
    return static_cast<std::int32_t>(std::max(low, std::min(value, high)));
}
}  // namespace

WindowRect holdGeneratorRect(const WindowRect& stored, int screenWidth, int screenHeight) {
    WindowRect r;
    r.left = hold(0, stored.left, std::int64_t{screenWidth} - 150);
    r.top = hold(0, stored.top, std::int64_t{screenHeight} - 150);
    r.right = hold(std::int64_t{r.left} + 300, stored.right, std::int64_t{r.left} + 1000);
    r.bottom = hold(std::int64_t{r.top} + 400, stored.bottom, std::int64_t{r.top} + 1000);
    return r;
}

}  // namespace corvane

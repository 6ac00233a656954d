// The tracked cursor: while the cursor is hidden over the shown window, positions come from
// relative motion, and like a real cursor it stops at the edges of the screen.
#include "platform/services/services.h"

#include <cmath>

namespace services {
namespace {
Cursor cursor;
}  // namespace

Cursor& TheCursor() { return cursor; }

CursorStep NextCursorStep(const Cursor& now, bool windowShown) {
    bool hidden = now.count < 0;
    bool relative = hidden && windowShown;
    CursorStep step = {relative, relative != now.relative, TrackFrom::Nowhere, !relative && now.relative, !hidden};
    if (relative && !now.relative) step.trackFrom = now.switched ? TrackFrom::BeforeTheSwitch : TrackFrom::ThePointer;
    return step;
}

void MoveTrackedTo(int x, int y) {
    cursor.tracked.x = Clamp(x, 0, B().window.client.width - 1);
    cursor.tracked.y = Clamp(y, 0, B().window.client.height - 1);
}

namespace {
// So many of `to` for each `from`, to the nearest whole pixel, the rest carried to the next motion:
// the cursor is never half a pixel from where the motion took it, and a scale that falls a hair
// short still makes whole pixels (Xwayland keeps an emulated mode's scale as a float: a pixel of a
// 1920 x 1080 output is 0.449999988 of an 864 x 486 mode, which comes back as 0.99999997).
int Scaled(double delta, int to, int from, double* carried) {
    double total = *carried + (from > 0 && to > 0 ? delta * to / from : delta);
    total = total < -1e6 ? -1e6 : total > 1e6 ? 1e6 : total;  // far past any screen's edge already
    int whole = int(std::lround(total));
    *carried = total - whole;
    return whole;
}
}  // namespace

void TrackMotion(double dx, double dy) {
    if (!cursor.relative) return;
    int x = Scaled(dx, cursor.motionTo.width, cursor.motionFrom.width, &cursor.carriedX);
    int y = Scaled(dy, cursor.motionTo.height, cursor.motionFrom.height, &cursor.carriedY);
    MoveTrackedTo(cursor.tracked.x + x, cursor.tracked.y + y);
}

POINT TrackedCursor() { return cursor.tracked; }

void ForgetCursor() { cursor = Cursor{}; }

}  // namespace services

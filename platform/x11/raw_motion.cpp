// X11 only: what the library lost of XInput 2's raw motion (raw_motion.h).
#include "platform/x11/raw_motion.h"

#include <X11/extensions/XInput2.h>

#include <cmath>

#include "platform/x11/errors.h"

namespace x11 {
namespace {
// Whether a device's first two axes move relatively, by device number; 0 not yet asked.
constexpr int kKnownDevices = 128;
signed char relativeAxes[kKnownDevices];

// The events of a device alike to the library (the same time, the same whole pixels) in a row.
struct Run {
    Time time;
    double x, y;
    int count;
};
Run runs[kKnownDevices];

int askedDevice, relativeCount;  // the device asked after, and how many of its first two axes are relative

void AskAxes(Display* display) {
    int count = 0;
    relativeCount = 0;
    XIDeviceInfo* info = XIQueryDevice(display, askedDevice, &count);
    for (int c = 0; info && c < info->num_classes; ++c) {
        auto* axis = reinterpret_cast<XIValuatorClassInfo*>(info->classes[c]);
        if (axis->type == XIValuatorClass && axis->number < 2 && axis->mode == XIModeRelative) ++relativeCount;
    }
    if (info) XIFreeDeviceInfo(info);
}

// A device gone by the time the server answers is refused quietly: it moves nothing any more.
bool AxesAreRelative(Display* display, int device) {
    if (device >= 0 && device < kKnownDevices && relativeAxes[device]) return relativeAxes[device] > 0;
    askedDevice = device;
    bool relative = RunsWithoutErrors(display, AskAxes) && relativeCount == 2;
    if (device >= 0 && device < kKnownDevices) relativeAxes[device] = relative ? 1 : -1;
    return relative;
}

// The values of the first two axes, as the library reads them: each where its bit is set, else 0.
void FirstTwoAxes(const XIRawEvent& raw, double* x, double* y) {
    double values[2] = {0, 0};
    for (int bit = 0, taken = 0; bit < raw.valuators.mask_len * 8; ++bit) {
        if (!XIMaskIsSet(raw.valuators.mask, bit)) continue;
        if (bit < 2) values[bit] = raw.raw_values[taken];
        ++taken;
    }
    *x = values[0];
    *y = values[1];
}

// Which of a run of alike events this one is, from 1.
int PlaceInRun(const XIRawEvent& raw, double x, double y) {
    if (raw.deviceid < 0 || raw.deviceid >= kKnownDevices) return 1;
    Run& run = runs[raw.deviceid];
    if (run.time == raw.time && run.x == x && run.y == y) return ++run.count;
    run = {raw.time, x, y, 1};
    return 1;
}

// The raw motion event of a device whose first two axes move relatively, or null.
const XIRawEvent* RelativeRawMotion(const XGenericEventCookie& cookie) {
    static Display* opened = nullptr;
    static int opcode = -1;
    if (opened != cookie.display) {
        int event = 0, error = 0;
        if (!XQueryExtension(cookie.display, "XInputExtension", &opcode, &event, &error)) opcode = -1;
        opened = cookie.display;
    }
    if (!cookie.data || cookie.extension != opcode) return nullptr;
    if (cookie.evtype == XI_HierarchyChanged) {  // device numbers may be taken again
        for (signed char& axes : relativeAxes) axes = 0;
        return nullptr;
    }
    if (cookie.evtype != XI_RawMotion) return nullptr;
    const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
    return AxesAreRelative(cookie.display, raw->deviceid) ? raw : nullptr;
}
}  // namespace

bool LostOfRawEvent(const XIRawEvent& raw, bool echoed, double* dx, double* dy) {
    double x = 0, y = 0;
    FirstTwoAxes(raw, &x, &y);
    int place = echoed ? PlaceInRun(raw, std::trunc(x), std::trunc(y)) : 1;
    if (place % 2 == 0) return false;  // the echo
    if (place > 1) {  // an event of its own, taken for an echo: the library dropped it whole
        *dx = x;
        *dy = y;
        return true;
    }
    *dx = x - std::trunc(x);
    *dy = y - std::trunc(y);
    return *dx != 0 || *dy != 0;
}

bool LostRawMotion(const XGenericEventCookie& cookie, bool echoed, double* dx, double* dy) {
    const XIRawEvent* raw = RelativeRawMotion(cookie);
    return raw && LostOfRawEvent(*raw, echoed, dx, dy);
}

bool WholeRawMotion(const XGenericEventCookie& cookie, double* dx, double* dy, int* source) {
    const XIRawEvent* raw = RelativeRawMotion(cookie);
    if (!raw) return false;
    FirstTwoAxes(*raw, dx, dy);
    *source = raw->sourceid;
    return true;
}

}  // namespace x11

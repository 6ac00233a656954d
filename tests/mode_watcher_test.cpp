// X11's own rules: the watcher's choice of what to put back on the desktop, which of the
// server's refusals end the program, and what the library dropped of raw motion.
#include <gtest/gtest.h>

#include <utility>

#include "platform/services/services.h"
#include "platform/x11/errors.h"
#include "platform/x11/mode_watcher.h"
#include "platform/x11/raw_motion.h"

namespace {

// Two monitors side by side, CRTCs 10 and 11; the primary (output 100) on CRTC 10.
x11::Desktop TwoMonitors() {
    return {2304, 1024, 600, 270, 100, 3,
            {{10, 1, 0, 0, 1, 1, {100}}, {11, 2, 1024, 0, 1, 1, {101}}, {12, 0, 0, 0, 1, 0, {}}}};
}

TEST(DesktopWatcher, PutsBackOnlyWhatDiffersAndTurnsItOffFirst) {
    x11::Desktop before = TwoMonitors();
    x11::RestorePlan plan = x11::PlanRestore(before, before);
    for (int i = 0; i < before.crtcCount; ++i) EXPECT_FALSE(plan.turnOff[i] || plan.putBack[i]) << i;
    EXPECT_FALSE(plan.resize || plan.primary);

    x11::Desktop now = before;
    now.crtcs[0].mode = 7;  // the primary at 640 x 480
    plan = x11::PlanRestore(before, now);
    EXPECT_TRUE(plan.turnOff[0] && plan.putBack[0]);
    EXPECT_FALSE(plan.turnOff[1] || plan.putBack[1]) << "the other monitor kept its mode";
    EXPECT_FALSE(plan.resize);

    // The screen shrunk around the switched monitor, the other off and a spare CRTC lit.
    now = before;
    now.width = 640, now.height = 480, now.primary = 0;
    now.crtcs[0].mode = 7;
    now.crtcs[1].mode = 0, now.crtcs[1].outputCount = 0;
    now.crtcs[2] = {12, 2, 0, 0, 1, 1, {101}};
    std::swap(now.crtcs[0], now.crtcs[2]);  // matched by identifier, not by place
    plan = x11::PlanRestore(before, now);
    EXPECT_TRUE(plan.turnOff[0] && plan.putBack[0]);
    EXPECT_TRUE(!plan.turnOff[1] && plan.putBack[1]) << "an output that is off needs no turning off";
    EXPECT_TRUE(plan.turnOff[2] && !plan.putBack[2]) << "a CRTC that was off is turned off and left so";
    EXPECT_TRUE(plan.resize);
    EXPECT_TRUE(plan.primary);
}

// A library asks after an output, CRTC or mode as a monitor goes away: the server's answer that it
// is gone is no failure of the program's; any other refusal is.
TEST(XErrors, AnOutputGoneMeanwhileIsNoFailure) {
    services::B() = services::Services{};
    services::B().system.kind = services::WindowSystem::X11;
    x11::CatchErrors();
    XErrorHandler handler = XSetErrorHandler(nullptr);  // ours, put back at once
    XSetErrorHandler(handler);
    constexpr int kRandr = 140, kFirstError = 147, kBadRROutput = kFirstError, kBadRRMode = kFirstError + 2;
    x11::KnowRandr(kRandr, kFirstError);
    alignas(64) static char connection[8192] = {};  // no request reaches it
    Display* display = reinterpret_cast<Display*>(connection);
    XErrorEvent error = {};
    error.request_code = kRandr;
    for (int gone : {kBadRROutput, kBadRRMode}) {
        error.error_code = static_cast<unsigned char>(gone);
        handler(display, &error);
    }
    EXPECT_FALSE(x11::TakeErrorFailure());
    error.error_code = BadValue;  // a RandR request refused for another reason
    handler(display, &error);
    EXPECT_TRUE(x11::TakeErrorFailure());
    x11::ReleaseErrors();
    x11::KnowRandr(-1, -1);
}

}  // namespace

namespace {
// A raw event of device 9 at this time: the axes whose bits are set, their values in order.
struct Raw {
    unsigned char mask[1];
    double values[2];
    XIRawEvent event;
};
void Fill(Raw* raw, Time time, unsigned char axes, double first, double second) {
    *raw = Raw{{axes}, {first, second}, {}};
    raw->event.deviceid = 9;
    raw->event.time = time;
    raw->event.valuators = {1, raw->mask, raw->values};
    raw->event.raw_values = raw->values;
}

// So much of the window's pixels the driver reports for these raw values: SDL reports each in
// whole pixels, and the driver what SDL dropped.
double Reported(const double* xs, int count) {
    double total = 0;
    for (int i = 0; i < count; ++i) {
        Raw raw;
        Fill(&raw, 1000 + i, 3, xs[i], 0);
        total += int(xs[i]);
        double dx = 0, dy = 0;
        if (x11::LostOfRawEvent(raw.event, false, &dx, &dy)) total += dx;
    }
    return total;
}
}  // namespace

TEST(RawMotion, WhatTheLibraryDroppedOfEachMotionIsHandedOn) {
    // GNOME 48 through Xwayland: a pixel of a 1920 x 1080 output is 0.45 of the window's 864 x 486
    // mode; 40 of them are 18 pixels of the window, not 0.
    double slow[40];
    for (double& x : slow) x = 0.45;
    EXPECT_NEAR(18, Reported(slow, 40), 1e-9);
    for (double& x : slow) x = -x;
    EXPECT_NEAR(-18, Reported(slow, 40), 1e-9);
    double flick[10];
    for (double& x : flick) x = 17.99;
    EXPECT_NEAR(179.9, Reported(flick, 10), 1e-9);

    Raw raw;
    double dx = 0, dy = 0;
    Fill(&raw, 5, 2, 0.75, 0);  // the second axis alone
    ASSERT_TRUE(x11::LostOfRawEvent(raw.event, false, &dx, &dy));
    EXPECT_EQ(0, dx);
    EXPECT_EQ(0.75, dy);
    Fill(&raw, 6, 3, 3, -2);
    EXPECT_FALSE(x11::LostOfRawEvent(raw.event, false, &dx, &dy)) << "whole pixels lose nothing";
}

TEST(RawMotion, EachEventCountsOnceWhereTheLibraryHasItTwice) {
    // SDL 2.26 has every raw event twice under its grab and drops what is alike to the one before:
    // the echo and the second of two real ones of the same millisecond alike.
    Raw raw;
    double dx = 0, dy = 0, lost = 0;
    Fill(&raw, 77, 3, 1, 0);
    for (int copy = 0; copy < 6; ++copy)  // three real motions of 1 px in one millisecond, each twice
        if (x11::LostOfRawEvent(raw.event, true, &dx, &dy)) lost += dx;
    EXPECT_EQ(2, lost) << "SDL reported the first; the other two were dropped whole";
    Fill(&raw, 78, 3, 1, 0);
    EXPECT_FALSE(x11::LostOfRawEvent(raw.event, true, &dx, &dy)) << "the next millisecond's SDL reports";
    EXPECT_FALSE(x11::LostOfRawEvent(raw.event, true, &dx, &dy)) << "its echo";
}

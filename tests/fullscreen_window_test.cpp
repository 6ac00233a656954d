// The full-screen window through the display and context services, over the fake driver.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform/services/driver.h"
#include "platform/services/services.h"
#include "tests/fake_driver.h"

namespace {

void StartOn1280x720(bool composited, const driver::Mode* modes, int count) {
    fake = FakeDriver{};
    services::B() = services::Services{};
    services::B().system.started = true;
    services::B().windowClass = {true, "OpenGL", DefWindowProcA};
    services::B().window.created = true;
    fake.monitor = {0, 0, 1280, 720};
    fake.modeCount = count;
    for (int i = 0; i < count; ++i) fake.modes[i] = modes[i];
    services::B().system.composited = composited;
    services::B().window.asked = {640, 480};
}

// The display switched to 640 x 480 at 16 bits, and the window made with its pixel format.
bool SwitchedAndMade() {
    DEVMODEA mode = {};
    mode.dmPelsWidth = 640, mode.dmPelsHeight = 480, mode.dmBitsPerPel = 16;
    PIXELFORMATDESCRIPTOR request = {};
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL &&
           SetPixelFormat(services::DeviceContextHandle(), 1, &request);
}

// The full-screen window as the display and the compositor allow, made with the pixel format; an
// OpenGL without framebuffer objects (the fake's) takes the plain switch after all, or fails.
TEST(FullScreenWindow, FollowsTheDisplayAndTheCompositor) {
    using driver::Fullscreen;
    struct {
        const char* what;
        bool composited;
        int modeCount;
        driver::Mode modes[3];
        Fullscreen fullscreen;
        driver::Mode made;  // the window's size, or its mode
        bool current;       // the context made current, after the switch it took instead
        driver::Mode switched;
    } cases[] = {
        {"a bare X server", false, 2, {{1280, 720, 24}, {640, 480, 16}}, Fullscreen::SwitchedMode, {640, 480, 16}, true, {640, 480, 16}},
        {"a mode of the output's shape", true, 3, {{1280, 720, 24}, {960, 540, 24}, {640, 480, 24}},
         Fullscreen::SwitchedMode, {960, 540, 24}, true, {640, 480, 24}},
        {"none of its shape", true, 2, {{1280, 720, 24}, {640, 480, 24}}, Fullscreen::OverTheDesktop, {1280, 720, 0}, true,
         {640, 480, 24}},
        {"no 640 x 480 to fall back on", true, 2, {{1280, 720, 24}, {960, 540, 24}}, Fullscreen::SwitchedMode,
         {960, 540, 24}, false, {960, 540, 24}},
    };
    for (const auto& c : cases) {
        StartOn1280x720(c.composited, c.modes, c.modeCount);
        ASSERT_TRUE(SwitchedAndMade()) << c.what;
        HDC dc = services::DeviceContextHandle();
        EXPECT_EQ(fake.plan.fullscreen, c.fullscreen) << c.what;
        EXPECT_EQ(fake.plan.bounds.width, c.made.width) << c.what;
        EXPECT_EQ(fake.plan.bounds.height, c.made.height) << c.what;
        EXPECT_EQ(fake.plan.mode.width, c.fullscreen == Fullscreen::SwitchedMode ? c.made.width : 0) << c.what;
        EXPECT_EQ(bool(wglMakeCurrent(dc, wglCreateContext(dc))), c.current) << c.what;
        EXPECT_EQ(fake.windowMode.width, c.switched.width) << c.what;
        EXPECT_EQ(fake.windowMode.height, c.switched.height) << c.what;
        EXPECT_EQ(fake.switches, c.composited && c.current ? 1 : 0) << c.what;
        if (!c.current) {
            EXPECT_NE(std::string(PlatformFailureReason()).find("no framebuffer objects"), std::string::npos);
        }
        wglMakeCurrent(nullptr, nullptr);
        DestroyWindow(services::WindowHandle());
    }
}

// Each frame reaches the output by one present, its picture in the middle between black bars:
// OpenGL's where the compositor scales the window's mode, the image where it kept the window at
// the output's size, OpenGL's again where the driver gives no image.
TEST(FullScreenWindow, EachFramePresentsOnceByThePathTheCompositorLeaves) {
    const driver::Mode modes[] = {{1280, 720, 24}, {960, 540, 24}, {640, 480, 24}};
    struct {
        const char* what;
        driver::Bounds given;
        bool offersImage;
        int presents, puts;
    } cases[] = {
        {"the mode of the output's shape, scaled by the compositor", {0, 0, 0, 0}, true, 2, 0},
        {"the window kept at the output's size", {0, 0, 1280, 720}, true, 0, 2},
        {"the same where the driver gives no image", {0, 0, 1280, 720}, false, 2, 0},
    };
    services::SetPresentPacing(false);
    for (const auto& c : cases) {
        StartOn1280x720(true, modes, 3);
        fake.gl = true;
        fake.offersImage = c.offersImage;
        fake.given = c.given;
        ASSERT_TRUE(SwitchedAndMade()) << c.what;
        HDC dc = services::DeviceContextHandle();
        HGLRC context = wglCreateContext(dc);
        ASSERT_TRUE(wglMakeCurrent(dc, context)) << c.what << ": " << PlatformFailureReason();
        for (int frame = 0; frame < 2; ++frame) {
            glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            SwapBuffers(dc);
        }
        EXPECT_EQ(fake.presents, c.presents) << c.what;
        EXPECT_EQ(fake.puts, c.puts) << c.what;
        unsigned middle = fake.presentedMiddle, side = fake.presentedSide;
        if (c.puts) middle = fake.image[360 * 1280 + 640] & 0xFFFFFFu, side = fake.image[360 * 1280 + 1] & 0xFFFFFFu;
        EXPECT_EQ(middle, 0x00FF00u) << c.what;
        EXPECT_EQ(side, 0u) << c.what << ": the bars are black";
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
        DestroyWindow(services::WindowHandle());
    }
    services::SetPresentPacing(true);
}

}  // namespace

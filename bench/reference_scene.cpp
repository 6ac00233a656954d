// What both bare loops (sdl2/, sdl3/ reference_loop.cpp) draw, through OpenGL straight: the
// program's projection and its two primitives, at most one frame a refresh where paced.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <thread>

#include "bench/bench.h"

namespace bench {

char renderer[128] = "unknown";

void SetUpReferenceView() {
    if (const GLubyte* name = glGetString(GL_RENDERER))
        std::snprintf(renderer, sizeof renderer, "%s", reinterpret_cast<const char*>(name));
    glViewport(0, 0, 640, 480);
    glMatrixMode(GL_PROJECTION);
    gluPerspective(45.0, 640.0 / 480.0, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
}

void DrawReferenceScene(bool crouched, float yaw) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glRotatef(360.0f - yaw, 0, 1, 0);
    glTranslatef(0.0f, crouched ? 0.0f : -0.9f, -6.0f);
    glColor3f(0, 1, 0);
    glBegin(GL_TRIANGLES);
    glVertex3f(0, 1, 0), glVertex3f(-1, -1, 0), glVertex3f(1, -1, 0);
    glEnd();
    glTranslatef(0.0f, -1.0f, 0.0f);
    glColor3f(0, 0, 1);
    glBegin(GL_QUADS);
    glVertex3f(-15, 0, -15), glVertex3f(15, 0, -15), glVertex3f(15, 0, 15), glVertex3f(-15, 0, 15);
    glEnd();
}

void WaitOutTheRefresh(Clock::time_point* next) {
    *next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(*next);
}

}  // namespace bench

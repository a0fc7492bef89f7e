// What the software GL driver lets go once the game no longer needs it: its shader compiler's
// library of built-in functions once the renderer's shaders are made, and its code compiler's
// machine code once a window has built every way of drawing. The renderer draws on as before,
// and the driver can still build what it is asked for later.
#include <gtest/gtest.h>
#include <malloc.h>

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstring>
#include <fstream>
#include <string>

#include "engine/compiler_pages.h"
#include "engine/display.h"
#include "engine/render.h"
#include "engine/runtime_fixture.h"

using namespace engine;

namespace {

size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Resident bytes of the machine code (read-only, executable mappings) of the libraries whose
// file name holds name.
size_t residentCode(const char* name) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inCode = false;
    size_t kb = 0;
    while (std::getline(smaps, line)) {
        if (line.empty()) continue;
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 16 &&
            line.find(' ') != std::string::npos) {
            inCode =
                line.find(" r-xp ") != std::string::npos && line.find(name) != std::string::npos;
            continue;
        }
        if (inCode && line.rfind("Rss:", 0) == 0) kb += std::stoul(line.substr(4));
    }
    return kb * 1024;
}

bool softwareDriver(SDL_Renderer* r) {
    using GetString = const GLubyte* (*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    return r && name && std::strstr(reinterpret_cast<const char*>(name), "llvmpipe");
}

bool redAt(SDL_Surface* s, int x, int y) {
    Uint8 r, g, b, a;
    SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b, &a);
    return r > 200 && g < 50 && b < 50;
}

// Compiles a small GLSL shader in the renderer's context; whether it compiled.
bool compileShader() {
    using Create = GLuint (*)(GLenum);
    using Source = void (*)(GLuint, GLsizei, const GLchar* const*, const GLint*);
    using Compile = void (*)(GLuint);
    using Get = void (*)(GLuint, GLenum, GLint*);
    using Delete = void (*)(GLuint);
    auto create = reinterpret_cast<Create>(SDL_GL_GetProcAddress("glCreateShader"));
    auto source = reinterpret_cast<Source>(SDL_GL_GetProcAddress("glShaderSource"));
    auto compile = reinterpret_cast<Compile>(SDL_GL_GetProcAddress("glCompileShader"));
    auto get = reinterpret_cast<Get>(SDL_GL_GetProcAddress("glGetShaderiv"));
    auto remove = reinterpret_cast<Delete>(SDL_GL_GetProcAddress("glDeleteShader"));
    if (!create || !source || !compile || !get || !remove) return false;
    const GLchar* text =
        "uniform sampler2D tex0; varying vec4 c;\n"
        "void main() { gl_FragColor = texture2D(tex0, c.xy) * max(c, vec4(0.5)); }\n";
    GLuint shader = create(GL_FRAGMENT_SHADER);
    source(shader, 1, &text, nullptr);
    compile(shader);
    GLint ok = 0;
    get(shader, GL_COMPILE_STATUS, &ok);
    remove(shader);
    return ok != 0;
}

class DriverMemoryTest : public RuntimeTest {
  protected:
    SDL_Surface* shot() {
        if (shot_) SDL_FreeSurface(shot_);
        shot_ = rt->captureContent();
        return shot_;
    }
    void TearDown() override {
        if (shot_) SDL_FreeSurface(shot_);
        RuntimeTest::TearDown();
    }
    SDL_Surface* shot_ = nullptr;
};

// Once the runtime's renderer is made, the driver keeps no shader compiler library: the next
// compile (none comes in play) builds it anew, several MB, and still compiles; what is drawn
// before and after is the same.
TEST_F(DriverMemoryTest, RendererKeepsNoShaderCompilerLibrary) {
    auto rect = newRect(&rt->stage(), 100, 200, 300, 400);
    rect->setFillColor(Color::rgb(255, 0, 0));
    ASSERT_NE(shot(), nullptr);
    if (!softwareDriver(rt->renderer()->sdl())) GTEST_SKIP() << "not the software GL driver";
    EXPECT_TRUE(redAt(shot_, 250, 400));
    const size_t before = heapInUse();
    // A checking allocator (the sanitizers') tells the heap nothing.
    if (before == 0) GTEST_SKIP() << "the allocator gives no figures";
    ASSERT_TRUE(compileShader());
    EXPECT_GT(heapInUse(), before + (size_t(3) << 20)) << "the library was still there";
    ASSERT_NE(shot(), nullptr);
    EXPECT_TRUE(redAt(shot_, 250, 400));
}

// A window (on the offscreen video driver, with the fixed frame clock) builds its drawing
// states over its first frames, with the compiler's code brought in to do it; once all are
// built that code is no longer resident. The frames after draw as before, and a way of drawing
// never built (a blend mode the game does not use) is still built, from code read in again.
TEST_F(DriverMemoryTest, WindowHandsBackCompilerCodeOnceEveryWayOfDrawingIsBuilt) {
    rt.reset();
    RuntimeOptions window = Runtime::headlessOptions(config::content());
    window.headless = false;
    rt = std::make_unique<Runtime>(window);
    if (!rt->renderer() || !driver::libraryLoaded("libLLVM"))
        GTEST_SKIP() << "no window, or the driver builds no code";
    auto rect = newRect(&rt->stage(), 100, 200, 300, 400);
    rect->setFillColor(Color::rgb(255, 0, 0));
    frames(1);
    EXPECT_GT(residentCode("libLLVM"), size_t(4) << 20);
    frames(static_cast<int>(Renderer::blendModes().size()));
    EXPECT_LT(residentCode("libLLVM"), size_t(1) << 20);
    ASSERT_NE(shot(), nullptr);
    EXPECT_TRUE(redAt(shot_, 250, 400));

    SDL_Renderer* r = rt->renderer()->sdl();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_MOD);
    SDL_SetRenderDrawColor(r, 255, 0, 0, 255);
    SDL_Rect all{0, 0, 64, 64};
    SDL_RenderFillRect(r, &all);
    SDL_RenderFlush(r);
    SDL_Surface* read = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect one{10, 10, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, read->pixels, read->pitch),
              0);
    SDL_FreeSurface(read);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    EXPECT_GT(residentCode("libLLVM"), size_t(1) << 20) << "nothing was built";
    ASSERT_NE(shot(), nullptr);
    EXPECT_TRUE(redAt(shot_, 250, 400));
}

}  // namespace

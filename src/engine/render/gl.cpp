/*
 * Resolves the OpenGL functions into namespace-level pointers and builds shader programs through
 * them. A successful Load marks the context usable and advances the generation that GPU objects
 * are tagged with; it also picks the GLSL header that Compile puts before each body, so it must
 * come before any program is built. Unload only clears the usable flag, leaving pointers and
 * header as they were.
 */
#include "engine/render/gl.hpp"

#include <vector>

#include "engine/core/log.hpp"

namespace engine::render::gl {

#define KORVANTA_GL_DEFINE(type, name) type name = nullptr;
KORVANTA_GL_FUNCTIONS(KORVANTA_GL_DEFINE)
#undef KORVANTA_GL_DEFINE

namespace {
// Optional: a context without it keeps its compiler's memory.
PFNGLRELEASESHADERCOMPILERPROC releaseShaderCompiler = nullptr;
uint64_t programsBuilt = 0;
bool available = false;
bool es = false;
uint32_t generation = 0;
std::string header = "#version 330 core\n";
}  // namespace

bool Load(GetProcAddressFn getProcAddress, bool isEs) {
    bool ok = true;
#define KORVANTA_GL_LOAD(type, name)                                                 \
    name = reinterpret_cast<type>(getProcAddress("gl" #name));                       \
    if (!name) {                                                                     \
        Log::Error("Render: OpenGL function gl" #name " is missing");                \
        ok = false;                                                                  \
    }
    // Goes through the whole list even after a miss, so one run logs every missing name.
    KORVANTA_GL_FUNCTIONS(KORVANTA_GL_LOAD)
#undef KORVANTA_GL_LOAD
    releaseShaderCompiler = reinterpret_cast<PFNGLRELEASESHADERCOMPILERPROC>(getProcAddress("glReleaseShaderCompiler"));
    es = isEs;
    header = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    available = ok;
    // Counts only successful loads. The first gives 1, so a tag of 0 matches no loaded context.
    if (ok) ++generation;
    return ok;
}

void Unload() { available = false; }
bool Available() { return available; }
uint32_t ContextGeneration() { return generation; }
bool IsEs() { return es; }
const std::string& ShaderHeader() { return header; }

namespace {
GLuint Compile(const char* name, GLenum kind, const char* body) {
    GLuint shader = CreateShader(kind);
    // The header goes first because GLSL allows only comments and white space before #version. The
    // null length array tells GL that both strings are null-terminated.
    const char* sources[2] = {header.c_str(), body};
    ShaderSource(shader, 2, sources, nullptr);
    CompileShader(shader);
    GLint status = 0;
    GetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (!status) {
        GLint length = 0;
        GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
        GetShaderInfoLog(shader, length, nullptr, text.data());
        Log::Error(std::string("Render: shader ") + name +
                   (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + " does not compile: " + text.data());
        DeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

uint64_t ProgramsBuilt() { return programsBuilt; }

void ReleaseCompiler() {
    // The pointer outlives Unload, so the flag is what stops a call without a context.
    if (available && releaseShaderCompiler) releaseShaderCompiler();
}

GLuint BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody) {
    ++programsBuilt;
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexBody);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentBody);
    // Both stages are compiled before either is checked, so errors in both reach the log; a stage
    // that did compile is deleted here.
    if (!vs || !fs) {
        if (vs) DeleteShader(vs);
        if (fs) DeleteShader(fs);
        return 0;
    }
    GLuint program = CreateProgram();
    AttachShader(program, vs);
    AttachShader(program, fs);
    LinkProgram(program);
    // An attached shader is only flagged by deletion; GL frees it once the program that holds it
    // is deleted.
    DeleteShader(vs);
    DeleteShader(fs);
    GLint status = 0;
    GetProgramiv(program, GL_LINK_STATUS, &status);
    if (!status) {
        GLint length = 0;
        GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
        GetProgramInfoLog(program, length, nullptr, text.data());
        Log::Error(std::string("Render: shader ") + name + " does not link: " + text.data());
        DeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace engine::render::gl

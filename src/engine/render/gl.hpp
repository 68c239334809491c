#pragma once
// The OpenGL entry points the renderer uses, loaded at run time through the
// platform's GetProcAddress (SDL on every platform). Only calls that exist in
// both OpenGL 3.3 core and OpenGL ES 3.0 are listed, so the same renderer runs
// on a desktop and a phone. The pointers live in engine::render::gl (never in
// the global namespace) so they cannot clash with a system libGL.
//
// Headless runs never load them: gl::Available() is false and every drawing
// path in the render module returns before touching GL.

#include <cstdint>
#include <string>

#include <GL/glcorearb.h>

namespace engine::render::gl {

// X-macro list: return type is implied by the PFN typedef.
#define KORVANTA_GL_FUNCTIONS(X)                                                      \
    X(PFNGLGETSTRINGPROC, GetString)                                                  \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                              \
    X(PFNGLGETERRORPROC, GetError)                                                    \
    X(PFNGLVIEWPORTPROC, Viewport)                                                    \
    X(PFNGLSCISSORPROC, Scissor)                                                      \
    X(PFNGLENABLEPROC, Enable)                                                        \
    X(PFNGLDISABLEPROC, Disable)                                                      \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                \
    X(PFNGLCLEARPROC, Clear)                                                          \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                  \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                  \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                                  \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                  \
    X(PFNGLCULLFACEPROC, CullFace)                                                    \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                  \
    X(PFNGLCOLORMASKPROC, ColorMask)                                                  \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                          \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                          \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                      \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                      \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                      \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                    \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                              \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                                        \
    X(PFNGLCREATESHADERPROC, CreateShader)                                            \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                            \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                          \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                              \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                    \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                            \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                          \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                            \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                              \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                            \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                  \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                          \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                  \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                  \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                  \
    X(PFNGLUNIFORM2IPROC, Uniform2i)                                                  \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                  \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                  \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                                    \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                    \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                              \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                        \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                              \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                          \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                          \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                          \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                        \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                              \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                      \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                      \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                            \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                      \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                    \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                              \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                    \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                              \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                        \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                      \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                                \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                            \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                \
    X(PFNGLGENQUERIESPROC, GenQueries)                                                \
    X(PFNGLDELETEQUERIESPROC, DeleteQueries)                                          \
    X(PFNGLBEGINQUERYPROC, BeginQuery)                                                \
    X(PFNGLENDQUERYPROC, EndQuery)                                                    \
    X(PFNGLGETQUERYOBJECTUIVPROC, GetQueryObjectuiv)                                  \
    X(PFNGLFLUSHPROC, Flush)                                                          \
    X(PFNGLFINISHPROC, Finish)

#define KORVANTA_GL_DECLARE(type, name) extern type name;
KORVANTA_GL_FUNCTIONS(KORVANTA_GL_DECLARE)
#undef KORVANTA_GL_DECLARE

using GetProcAddressFn = void* (*)(const char* name);

/// Loads every entry point for the context that is current now. `es` tells
/// whether it is an OpenGL ES 3 context (shaders get "#version 300 es").
/// Returns false (and logs the missing name) when one cannot be found.
bool Load(GetProcAddressFn getProcAddress, bool es);
/// Forgets the context (call before destroying it). GPU objects made in it
/// are abandoned, not deleted, and re-created in the next context.
void Unload();
/// True while a context is current and loaded.
bool Available();
/// Increases each time a context is loaded; GPU objects remember the one
/// they were made in.
uint32_t ContextGeneration();
bool IsEs();
/// "#version 330 core" or "#version 300 es" plus precision, ending in a newline.
const std::string& ShaderHeader();

/// Compiles and links a program from vertex and fragment bodies (without the
/// #version line). Logs the compiler's message and returns 0 on failure.
GLuint BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody);
/// How many programs BuildProgram has compiled in this process.
uint64_t ProgramsBuilt();
/// Lets the driver free its shader compiler's working memory (Mesa keeps every
/// GLSL built-in function, several MB, until asked). A later BuildProgram
/// brings it back. Does nothing where the call is missing.
void ReleaseCompiler();

}  // namespace engine::render::gl

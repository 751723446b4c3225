// platform/render (inside) — the OpenGL functions the renderer uses, loaded at run time through
// SDL, so that nothing links against libGL and the headless programs never touch it. The subset
// is common to OpenGL 3.3 core and OpenGL ES 3.0.
#pragma once

#include <GL/glcorearb.h>

#include <string>

namespace purr::platform::gl {

// Each entry pairs a pointer type from glcorearb.h with a function's name. The list is expanded
// with a different X for each use: the extern declarations below, the null definitions in
// GlApi.cpp and one lookup per name in Load. A line added here is therefore enough to make a
// function callable in the renderer. Load fails when a single name is not found, so an entry has
// to exist on desktop OpenGL and on OpenGL ES alike. The name also becomes the string that is
// looked up, so it must be spelled exactly as OpenGL spells it.
#define PURR_GL_FUNCTIONS(X)                                            \
    X(PFNGLGETSTRINGPROC, glGetString)                                  \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                              \
    X(PFNGLGETERRORPROC, glGetError)                                    \
    X(PFNGLENABLEPROC, glEnable)                                        \
    X(PFNGLDISABLEPROC, glDisable)                                      \
    X(PFNGLBLENDFUNCPROC, glBlendFunc)                                  \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                  \
    X(PFNGLBLENDEQUATIONPROC, glBlendEquation)                          \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                  \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                  \
    X(PFNGLCULLFACEPROC, glCullFace)                                    \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                  \
    X(PFNGLVIEWPORTPROC, glViewport)                                    \
    X(PFNGLSCISSORPROC, glScissor)                                      \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                \
    X(PFNGLCLEARPROC, glClear)                                          \
    X(PFNGLCOLORMASKPROC, glColorMask)                                  \
    X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                          \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                              \
    X(PFNGLFINISHPROC, glFinish)                                        \
    X(PFNGLFLUSHPROC, glFlush)                                          \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                              \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                        \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                              \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                          \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                          \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                        \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                          \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                          \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                      \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                      \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)      \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)              \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                            \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                \
    X(PFNGLCREATESHADERPROC, glCreateShader)                            \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                            \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                          \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                              \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                    \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                            \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                          \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                            \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                              \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                            \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                  \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                          \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                  \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                  \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                  \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                  \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                  \
    X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                    \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                    \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                      \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                      \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)            \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)        \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                    \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)              \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                    \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)              \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample) \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)      \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                      \
    X(PFNGLREADBUFFERPROC, glReadBuffer)                                \
    X(PFNGLDRAWBUFFERSPROC, glDrawBuffers)

// Turns one entry into a declaration: X(PFNGLCLEARPROC, glClear) becomes extern PFNGLCLEARPROC
// glClear;. The semicolon belongs to the macro because the list puts nothing between its entries.
// The names are variables in the gl namespace, not functions. The OpenGL header declares global
// functions of the same names when GL_GLEXT_PROTOTYPES is defined, and then a plain call under
// "using namespace gl" would be ambiguous, so leave that macro undefined for sources that include
// this header.
#define PURR_GL_DECLARE(type, name) extern type name;
// The pointers are null until Load has run with a context current, so nothing may call through
// them earlier. There is one set for the whole process: calling Load again under another context
// overwrites it for everyone. On some platforms an address is only good for the context it was
// looked up in, so the context that was current during Load should be the one that is current when
// drawing. The macro is undefined right after, which lets other code expand the same list in its
// own way.
PURR_GL_FUNCTIONS(PURR_GL_DECLARE)
#undef PURR_GL_DECLARE

// Loads every function of the current context; false with the missing one's name in `error`.
bool Load(std::string* error);
// True when the current context is OpenGL ES (after Load).
bool IsEs();

}  // namespace purr::platform::gl

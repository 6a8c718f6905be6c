#pragma once

// The vertex-buffer functions the drawing and the picture export share: the GL 1.x headers
// do not declare them, so they are looked up in the current context.

#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace GLBuffers {

// The buffer functions of the current context; null without a context or vertex buffers.
inline QOpenGLFunctions *functions()
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    QOpenGLFunctions *gl = context ? context->functions() : nullptr;
    return gl && gl->hasOpenGLFeature(QOpenGLFunctions::Buffers) ? gl : nullptr;
}

constexpr GLbitfield MAP_READ = 0x0001;  // GL_MAP_READ_BIT
constexpr GLbitfield MAP_WRITE = 0x0002; // GL_MAP_WRITE_BIT

// The GL's own memory of the first `bytes` of the bound array buffer, to read or write as
// `access` says, or null where the GL does not map buffers.
inline void *mapArray(long long bytes, GLbitfield access)
{
    using Map = void *(QOPENGLF_APIENTRYP)(GLenum, GLintptr, GLsizeiptr, GLbitfield);
    QOpenGLContext *context = QOpenGLContext::currentContext();
    const auto map = context ? reinterpret_cast<Map>(context->getProcAddress("glMapBufferRange"))
                             : nullptr;
    return map ? map(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), access) : nullptr;
}

// Ends the mapping of the bound array buffer; false when its contents were lost meanwhile.
inline bool unmapArray()
{
    using Unmap = GLboolean(QOPENGLF_APIENTRYP)(GLenum);
    QOpenGLContext *context = QOpenGLContext::currentContext();
    const auto unmap = context ? reinterpret_cast<Unmap>(context->getProcAddress("glUnmapBuffer"))
                               : nullptr;
    return unmap && unmap(GL_ARRAY_BUFFER) == GL_TRUE;
}

} // namespace GLBuffers

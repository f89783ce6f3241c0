/*
 * Builds shader programs and fills textures for the drawers. A program is made by compiling both
 * stages, linking them and deleting the stage objects; each failure path frees what was created,
 * writes the driver's log to the error text and returns 0.
 */
#include "platform/window/detail/gl_objects.h"

#include "platform/window/detail/gl.h"

namespace seaside {
namespace {

GLuint compile(GLenum kind, const char* source, const char* what, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    // The prelude goes first because a version directive must precede the rest of the shader text.
    const char* parts[] = {kShaderPrelude, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The driver cuts a longer log to fit, keeping the terminating zero.
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("the ") + what + " shader does not compile: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

unsigned linkProgram(const char* vertexSource, const char* fragmentSource, const char* what, std::string& error) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, what, error);
    if (!vertex) return 0;
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, what, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; they go when the program does, so this
    // is right whether or not the link succeeded.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("the ") + what + " shader does not link: " + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void uploadRgba8(unsigned texture, int width, int height, const void* pixels, TextureSampling sampling) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows of any width are packed without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const bool mipmapped = sampling != TextureSampling::Linear;
    // The mipmap filter set below needs the full chain of levels; without it the texture would be
    // incomplete. It is built from level 0, so it must follow the upload.
    if (mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = sampling == TextureSampling::MipmappedRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace seaside

/*
 * Holds a release counter and a lazy resize: Release empties the pixels and bumps the count, and a
 * later ApplySize finds 0 × 0 differing from `size` and allocates again.
 */
#include "engine/render/RenderTexture.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RenderTexture::Release() {
    ++m_releases;
    Resize(0, 0);
}

void RenderTexture::ApplySize() {
    int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    if (w != width() || h != height()) Resize(w, h);
}

void RenderTexture::Reflect(TypeBuilder<RenderTexture>& type) {
    type.Name("RenderTexture").Field("size", &RenderTexture::size);
    type.Method("Release", &RenderTexture::Release);
}

}  // namespace engine

/*
 * Draws one quad over the whole screen rect. uvRect picks the part of the texture that is
 * stretched across it: a width of 0.5 shows the left half at full size. A fully transparent colour
 * queues nothing.
 */
#include "engine/ui/RawImage.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/DrawList2D.h"

namespace engine {

void RawImage::Draw(DrawList2D& list, const UIRect& screenRect, float, Color drawColor) const {
    if (drawColor.a <= 0.0f) return;
    DrawQuad quad;
    quad.rect = {screenRect.x, screenRect.y, screenRect.width, screenRect.height};
    quad.color = drawColor;
    quad.texture = texture.get();
    quad.uv = {uvRect.x, uvRect.y, uvRect.width, uvRect.height};
    list.AddQuad(quad);
}

void RawImage::Reflect(TypeBuilder<RawImage>& type) {
    type.Name("RawImage");
    ReflectGraphic(type);
    type.Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
}

}  // namespace engine

#pragma once

#include "engine/render/Texture.h"
#include "engine/resources/AssetRef.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Shows a texture as it is, a render texture included (a camera's or a video player's target),
// through `uvRect` [0 … 1, origin at the texture's top-left]. No texture: the colour alone.
class RawImage : public Graphic {
public:
    AssetRef<Texture> texture;
    UIRect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Draw(DrawList2D& list, const UIRect& screenRect, float scaleFactor,
              Color color) const override;

    static void Reflect(TypeBuilder<RawImage>& type);
};

}  // namespace engine

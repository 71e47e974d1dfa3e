/*
 * Registers an image's sprite and its fill amount, the latter with range 0 to 1.
 */
#include "platform/ui/Image.h"

namespace engine {

ENGINE_REGISTER(Image) {
    t.Field("sprite", &Image::sprite);
    t.Field("fillAmount", &Image::fillAmount).Range(0, 1);
}

}  // namespace engine

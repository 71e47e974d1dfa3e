#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
uint64_t lastVersion = 0;
}

RenderTexture::RenderTexture() { Touch(); }

RenderTexture::RenderTexture(int width, int height, const Color& fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {
    Touch();
}

RenderTexture::RenderTexture(const RenderTexture& other)
    : width_(other.width_), height_(other.height_), pixels_(other.pixels_) {
    Touch();
}

RenderTexture::RenderTexture(RenderTexture&& other) noexcept
    : width_(other.width_), height_(other.height_), pixels_(std::move(other.pixels_)) {
    Touch();
    other.width_ = other.height_ = 0;
    other.pixels_.clear();
    other.Touch();
}

RenderTexture& RenderTexture::operator=(const RenderTexture& other) {
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = other.pixels_;
    }
    Touch();
    return *this;
}

RenderTexture& RenderTexture::operator=(RenderTexture&& other) noexcept {
    if (this != &other) {
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        pixels_ = std::move(other.pixels_);
        other.pixels_.clear();
        other.Touch();
    }
    Touch();
    return *this;
}

void RenderTexture::Touch() { version_ = ++lastVersion; }

Color RenderTexture::GetPixel(int x, int y) const {
    if (pixels_.empty()) return Color(0, 0, 0, 0);
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void RenderTexture::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
    Touch();
}

void RenderTexture::Fill(const Color& color) {
    std::fill(pixels_.begin(), pixels_.end(), color);
    Touch();
}

void RenderTexture::Resize(int width, int height, const Color& fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill);
    Touch();
}

void RenderTexture::Reserve(int width, int height) {
    pixels_.reserve(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)));
}

Color* RenderTexture::Overwrite(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    Touch();
    return pixels_.data();
}

bool RenderTexture::operator==(const RenderTexture& other) const {
    return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
}

}  // namespace engine

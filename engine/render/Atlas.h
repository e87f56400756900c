#pragma once

#include "engine/render/Image.h"

#include <cstdint>
#include <vector>

namespace Quellhorn::Engine {

// The process-wide atlas pages that every sprite and glyph is rasterised into once. Each page
// keeps its picture and a silhouette of it (white where the picture is opaque, same alpha) that
// the additive overlay pass draws with. A texture id names one of the two: page * 2 for the
// picture, page * 2 + 1 for the silhouette. Pages only grow; a page's version goes up whenever
// pixels are added, so a backend knows when to upload it again.
class Atlas {
public:
    static constexpr int pageSize = 2048;
    // Transparent pixels kept around every placed image, so filtering never picks up a neighbour.
    static constexpr int padding = 2;

    struct Page {
        Image picture;
        Image silhouette;
        uint32_t version = 0;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };

    // Copies `image` into a page (a page of its own when `ownPage` is set or it is too large to
    // share one). Returns the picture's texture id and the image's top-left corner in it.
    static int Place(const Image& image, bool ownPage, int& x, int& y);
    static int pageCount() { return static_cast<int>(pages().size()); }
    static int PictureTexture(int page) { return page * 2; }
    static int SilhouetteTexture(int pictureTexture) { return pictureTexture | 1; }
    // The pixels behind a texture id, or null for an unknown id.
    static const Image* TextureImage(int texture);
    // Bumped whenever the texture's pixels change; 0 for an unknown id.
    static uint32_t TextureVersion(int texture);

private:
    static std::vector<Page>& pages();
};

} // namespace Quellhorn::Engine

/*
 * Packs images into texture pages and finds a page's pixels again by texture id. Place looks for
 * room on an existing page or adds one, then writes the picture and its silhouette at the same
 * spot. TextureImage and TextureVersion split an id back into a page and one of its two images.
 * All of them work on the single list that pages() holds.
 */
#include "engine/render/Atlas.h"

#include <algorithm>

namespace Quellhorn::Engine {

std::vector<Atlas::Page>& Atlas::pages() {
    static std::vector<Page> all;
    return all;
}

int Atlas::Place(const Image& image, bool ownPage, int& x, int& y) {
    std::vector<Page>& all = pages();
    int needW = image.width + 2 * padding, needH = image.height + 2 * padding;
    Page* target = nullptr;
    int index = -1;
    bool shared = !ownPage && needW <= pageSize && needH <= pageSize;
    if (shared)
        // Shelf packing: fill rows left to right, open a new row under the tallest image so far.
        for (size_t i = 0; i < all.size() && !target; ++i) {
            Page& page = all[i];
            // A page of another size was made to fit one image and takes no more.
            if (page.picture.width != pageSize || page.picture.height != pageSize)
                continue;
            if (page.shelfX + needW > pageSize) {
                page.shelfY += page.shelfHeight;
                page.shelfX = 0;
                page.shelfHeight = 0;
            }
            if (page.shelfY + needH <= pageSize) {
                target = &page;
                index = static_cast<int>(i);
            }
        }
    if (!target) {
        Page page;
        int w = shared ? pageSize : needW, h = shared ? pageSize : needH;
        page.picture = Image(w, h);
        page.silhouette = Image(w, h);
        all.push_back(std::move(page));
        target = &all.back();
        index = static_cast<int>(all.size()) - 1;
    }
    // A 100 by 50 image takes up 104 by 54, and the first on a page lands at (2, 2).
    x = target->shelfX + padding;
    y = target->shelfY + padding;
    for (int row = 0; row < image.height; ++row)
        for (int column = 0; column < image.width; ++column) {
            Pixel p = image.At(column, row);
            target->picture(x + column, y + row) = p;
            target->silhouette(x + column, y + row) = Pixel{255, 255, 255, p.a};
        }
    target->shelfX += needW;
    target->shelfHeight = std::max(target->shelfHeight, needH);
    // A page that holds an image is thus at version 1 or above, which leaves 0 for unknown ids.
    ++target->version;
    return PictureTexture(index);
}

// Adding a page can move the others in memory, so the pointer must not be kept across a call to
// Place.
const Image* Atlas::TextureImage(int texture) {
    std::vector<Page>& all = pages();
    // The sign needs its own test: -1 / 2 is 0 and would pass for the first page.
    if (texture < 0 || texture / 2 >= static_cast<int>(all.size()))
        return nullptr;
    const Page& page = all[static_cast<size_t>(texture / 2)];
    return texture % 2 ? &page.silhouette : &page.picture;
}

uint32_t Atlas::TextureVersion(int texture) {
    std::vector<Page>& all = pages();
    if (texture < 0 || texture / 2 >= static_cast<int>(all.size()))
        return 0;
    return all[static_cast<size_t>(texture / 2)].version;
}

} // namespace Quellhorn::Engine

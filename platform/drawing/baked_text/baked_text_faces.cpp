// The text layer's faces in a build that cannot read face files: the baked
// ones. A size or weight that was not baked has no face, so its text falls
// back to boxes as it would on a system without fonts.
#include "platform/drawing/baked_text/baked_glyphs.h"
#include "platform/drawing/text_face.h"

namespace text {

std::unique_ptr<Face> OpenFace(int pointSize, bool bold)
{
    return baked_text::OpenFace(baked_text::Faces, baked_text::FaceCount, pointSize, bold);
}

}  // namespace text

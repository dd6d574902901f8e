/*
 * Only the first word counts here, so a file given a kind can still fail to load.
 */
#include "app/FileKind.h"

#include "platform/TextInput.h"

EAnimationKind DecideAnimationKind(const std::string& path)
{
    const std::string word = ReadFirstWord(path, 11);
    if (word == "2DA:")
        return EAnimationKind::k2D;
    if (word == "3DA:")
        return EAnimationKind::k3D;
    return EAnimationKind::kNeither;
}

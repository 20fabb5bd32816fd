// The shortcut text: read, and the combination it gives written back and read again to the same combination.
#include "FuzzSupport.h"
#include "platform/KeySequenceText.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    KeySequenceText::parse(text, key, modifiers);
    const QString written = KeySequenceText::format(key, modifiers);
    if (!written.isEmpty()) {
        Qt::Key keyAgain = Qt::Key_unknown;
        Qt::KeyboardModifiers modifiersAgain;
        KeySequenceText::parse(written, keyAgain, modifiersAgain);
        if (keyAgain != key || modifiersAgain != modifiers) {
            std::abort();
        }
    }
    return 0;
}

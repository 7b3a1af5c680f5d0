#pragma once

#include "BaseRecipientObject.h"

#include <QByteArrayView>

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

// Makes the recipients of one load many to a block of memory: each recipient and its
// packed entries take one place in a block, without an allocation of their own, and
// the block is given back once the last of its recipients is gone. A block freed of
// some of its recipients keeps their room until then.
//
// On this platform most of the cost of a million recipients is the first write to each
// fresh page. For a large load, helper threads write to the pages of the next blocks
// while the reader fills the present one, so that the reader mostly writes to pages
// already in place.
//
// One thread makes the recipients; the recipients may go to any thread.
class RecipientArena
{
public:
    // `expectedRecipients`: how many the load expects (0 when unknown); helpers work
    // ahead only for a large load.
    explicit RecipientArena(qint64 expectedRecipients = 0);
    ~RecipientArena();
    RecipientArena(const RecipientArena&) = delete;
    RecipientArena& operator=(const RecipientArena&) = delete;

    // A recipient of class T over a copy of the packed entries.
    template <typename T> std::shared_ptr<T> make(QByteArrayView packed)
    {
        static_assert(std::is_base_of_v<BaseRecipientObject, T> && sizeof(T) == sizeof(BaseRecipientObject),
                      "the blocks hold recipients of the base's size");
        std::shared_ptr<void> block;
        void* place = nullptr;
        const QByteArrayView bytes = placeFor(packed, block, place);
        if (!place) {
            auto alone = std::make_shared<T>(QVariantMap());
            alone->setPacked(packed);
            return alone;
        }
        T* recipient = new (place) T(RecipientArenaBytes(bytes));
        placed();
        return std::shared_ptr<T>(std::move(block), recipient);
    }

private:
    class Block;
    class Supply;

    // Room for one recipient and a copy of `packed` in the present block (`place` null
    // when the entries are too large for a block: the recipient is made alone).
    QByteArrayView placeFor(QByteArrayView packed, std::shared_ptr<void>& block, void*& place);
    // The recipient was made at the place given.
    void placed();

    qint64 m_expected = 0;
    qint64 m_made = 0;
    // Bytes the recipients of the blocks before the present one took.
    std::size_t m_used = 0;
    std::shared_ptr<Block> m_block;
    std::unique_ptr<Supply> m_supply;
};

// The large blocks of inbound frames' arenas: given back, they serve the next frame of the same
// shape; what is kept stays bounded, and small blocks are not kept at all.

#include "net/frame_memory.h"
#include "net/parsed_frame.h"

#include <QTest>

#include <vector>

class TestFrameMemory : public QObject {
    Q_OBJECT

private slots:
    void a_block_given_back_serves_the_next_request_of_its_size()
    {
        FrameMemory& memory = FrameMemory::instance();
        const std::size_t size = 3 * FrameMemory::KEPT_FROM;
        void* first = memory.allocate(size, 16);
        static_cast<char*>(first)[size - 1] = 'x';
        memory.deallocate(first, size, 16);
        QVERIFY(memory.kept() >= size);
        void* again = memory.allocate(size, 16);
        QCOMPARE(again, first);
        memory.deallocate(again, size, 16);
    }

    void what_is_kept_stays_bounded_and_small_blocks_are_not_kept()
    {
        FrameMemory& memory = FrameMemory::instance();
        const std::size_t before = memory.kept();
        void* small = memory.allocate(FrameMemory::KEPT_FROM - 1, 8);
        memory.deallocate(small, FrameMemory::KEPT_FROM - 1, 8);
        QCOMPARE(memory.kept(), before);

        const std::size_t size = 4 * 1024 * 1024;
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < FrameMemory::KEPT_AT_MOST / size + 3; ++i)
            blocks.push_back(memory.allocate(size, 16));
        for (void* block : blocks)
            memory.deallocate(block, size, 16);
        QVERIFY(memory.kept() <= FrameMemory::KEPT_AT_MOST);
        QVERIFY(memory.kept() >= FrameMemory::KEPT_AT_MOST - size);
    }

    void frames_read_one_after_another_reuse_their_arenas()
    {
        // A document of a few hundred kilobytes, read twice: the second reading is whole and
        // takes what the first gave back.
        std::string text = "{\"rows\":[";
        for (int i = 0; i < 20000; ++i)
            text += (i ? ",{\"id\":" : "{\"id\":") + std::to_string(i) + ",\"name\":\"row\"}";
        text += "]}";
        LinkFrame frame;
        frame.data = QByteArray::fromStdString(text);
        std::string scratch;
        for (int round = 0; round < 2; ++round) {
            const auto parsed = ParsedFrame::read(frame, scratch, 4 * 1024 * 1024);
            QCOMPARE(int(parsed->outcome), int(ParsedFrame::Outcome::OBJECT));
            QCOMPARE(parsed->value.at("rows").as_array().size(), std::size_t(20000));
            QCOMPARE(parsed->value.at("rows").as_array().back().at("id").as_int64(), 19999);
        }
        QVERIFY(FrameMemory::instance().kept() > 0);
    }
};

QTEST_GUILESS_MAIN(TestFrameMemory)
#include "test_frame_memory.moc"

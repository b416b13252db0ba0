/*
 * Blurs a streamed 24-bit picture strip by strip, with a pool of threads sharing one mutex-guarded
 * scheduler. blurStream checks the reader, picks the kernel, strip height and thread count, and
 * builds a StripPipeline; allocate() must succeed before run(). Each worker loops in work(): under
 * the lock nextTask() picks the most urgent ready task, the lock is released while perform() does
 * it, then complete() advances the shared counters and every waiting worker is woken. Input strips
 * live in a ring of slots that are reused once no column pass needs them, and finished strips live
 * in a smaller ring that the in-order writer empties.
 */
#include "blur/StreamingBlur.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "blur/Bitmap.h"
#include "blur/BlurPasses.h"

namespace zastrel {

namespace {

// Strips beyond the 2m + 1 the column pass of one strip needs, so that reading runs ahead while
// the column pass works; and strips of finished rows waiting for the writer.
constexpr int kSpareInputStrips = 3;
// Also caps how far the column pass may run ahead of writing: at most this many finished strips
// wait at once.
constexpr int kOutputStrips = 4;
constexpr int kMinStripRows = 16;
constexpr int kMaxStripRows = 64;

// Rounds the half width up to a multiple of 8 and clamps it: half width 20 gives 24 rows, 3 gives
// 8 and then 16, and 100 gives 104 and then 64.
int defaultStripRows(int halfWidth) {
    // A column pass re-reads 2K rows around its strip: strips about K rows high keep that cheap.
    return std::clamp((halfWidth + 7) / 8 * 8, kMinStripRows, kMaxStripRows);
}

// Tasks per strip: Read (in order, one at a time), Rows (the row pass, in place), Columns (the
// column pass into a strip of finished rows) and Write (in order, one at a time).
class StripPipeline {
public:
    // Rows are padded to a multiple of 64 bytes: a width × kBytesPerPixel of 3000 becomes a stride
    // of 3008. m_reach rounds up, so half width 20 with 24-row strips reaches 1 strip each way and
    // needs min(strips, 2 + 1 + 3) = 6 input slots. With no kernel the reach is 0 and there are at
    // most 4 input slots.
    StripPipeline(RowReader& reader, RowWriter& writer, const std::optional<BlurKernel>& kernel,
                  int stripRows)
        : m_reader(reader), m_writer(writer), m_kernel(kernel), m_width(reader.width()),
          m_height(reader.height()), m_stripRows(stripRows),
          m_stride((std::size_t(m_width) * kBytesPerPixel + 63) / 64 * 64),
          m_strips((m_height + stripRows - 1) / stripRows), m_halfWidth(kernel ? kernel->halfWidth : 0),
          m_reach((m_halfWidth + stripRows - 1) / stripRows),
          m_inputSlots(std::min(m_strips, 2 * m_reach + 1 + kSpareInputStrips)),
          m_outputSlots(std::min(m_strips, kOutputStrips)), m_rowsDone(std::size_t(m_strips), false),
          m_columnsDone(std::size_t(m_strips), false) {}

    // False when the memory cannot be had.
    bool allocate(int threads) {
        // Any of the buffers, vectors or workspaces may throw; a partly filled m_workers is left
        // behind, but blurStream then never calls run().
        try {
            m_input.reset(new std::uint8_t[std::size_t(m_inputSlots) * std::size_t(m_stripRows) * m_stride]);
            m_output.reset(
                new std::uint8_t[std::size_t(m_outputSlots) * std::size_t(m_stripRows) * m_stride]);
            // One Worker per thread, each with its own workspace and pointer vectors, so passes
            // running at once share no scratch memory.
            for (int i = 0; i < threads; ++i) {
                Worker& worker = m_workers.emplace_back();
                if (m_kernel)
                    worker.space = std::make_unique<BlurWorkspace>(*m_kernel, m_width);
                // Room for the strip's rows plus halfWidth rows above and below, which the column
                // pass reads.
                worker.in.resize(std::size_t(m_stripRows + 2 * m_halfWidth));
                worker.out.resize(std::size_t(m_stripRows));
            }
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    StreamResult run(std::string* problem) {
        std::vector<std::thread> helpers;
        // Worker 0 is the calling thread, so only workers 1 and up get helper threads.
        for (std::size_t i = 1; i < m_workers.size(); ++i) {
            try {
                helpers.emplace_back(&StripPipeline::work, this, std::ref(m_workers[i]));
            } catch (const std::system_error&) {
                // Workers whose thread failed to start simply take no tasks; the scheduler does
                // not depend on how many threads run.
                break; // the threads that did start do all the work
            }
        }
        work(m_workers[0]);
        for (std::thread& helper : helpers)
            helper.join();
        // finish() is called only after every thread has joined, and only when nothing failed, so
        // a failed stream is never completed.
        if (m_result == StreamResult::Done && !m_writer.finish(&m_problem))
            m_result = StreamResult::WriteFailed;
        // On success `problem` is left untouched.
        if (m_result != StreamResult::Done)
            *problem = m_problem;
        return m_result;
    }

private:
    // None means that no task is ready at the moment.
    enum class Kind { None, Read, Rows, Columns, Write };
    struct Task {
        Kind kind = Kind::None;
        int strip = 0;
    };
    struct Worker {
        std::unique_ptr<BlurWorkspace> space;
        std::vector<const std::uint8_t*> in;
        std::vector<std::uint8_t*> out;
    };

    int firstRow(int strip) const { return strip * m_stripRows; }
    // The last strip may be shorter: with height 100 and 24-row strips there are 5 strips, and the
    // last has 100 − 96 = 4 rows.
    int rowsOf(int strip) const { return std::min(m_stripRows, m_height - firstRow(strip)); }
    std::uint8_t* inputRow(int y) const {
        // The slot is the strip index modulo the ring size: with 24-row strips and 6 slots, row
        // 170 lies in strip 7, slot 1, row 2 of that slot.
        const int slot = (y / m_stripRows) % m_inputSlots;
        return m_input.get() +
               (std::size_t(slot) * std::size_t(m_stripRows) + std::size_t(y % m_stripRows)) * m_stride;
    }
    std::uint8_t* outputRow(int y) const {
        const int slot = (y / m_stripRows) % m_outputSlots;
        return m_output.get() +
               (std::size_t(slot) * std::size_t(m_stripRows) + std::size_t(y % m_stripRows)) * m_stride;
    }

    // A strip's input slot may take a new strip once every column pass reading it is done.
    bool inputSlotFree(int strip) const {
        // Strip s reuses the slot of strip s − m_inputSlots. That strip's rows are read by the
        // column passes of strips up to previous + m_reach (capped at the last strip), so all of
        // those passes must be done. For example, with 6 slots and reach 1, strip 6 waits until
        // the columns of strips 0 and 1 are done.
        const int previous = strip - m_inputSlots;
        return previous < 0 || m_columnsDoneBefore > std::min(m_strips - 1, previous + m_reach);
    }

    // Writing first (it frees strips of finished rows and is the longest chain), then the passes,
    // then reading ahead. Called with the lock held.
    Task nextTask() {
        // Only strip m_written may be written, only one write runs at a time, and only once that
        // strip's column pass is done, so the rows reach the writer in order.
        if (!m_writing && m_written < m_strips && m_columnsDone[std::size_t(m_written)]) {
            m_writing = true;
            return {Kind::Write, m_written};
        }
        // Column passes are handed out in order. Each needs the row pass done for every strip it
        // reads, up to nextColumns + reach, and needs a free output slot. The condition below
        // keeps it from overwriting a finished strip that has not yet been written.
        if (m_nextColumns < m_strips && m_rowsDoneBefore > std::min(m_strips - 1, m_nextColumns + m_reach) &&
            m_nextColumns < m_written + m_outputSlots)
            return {Kind::Columns, m_nextColumns++};
        // Row passes run in place on any strip already read. They start in order but may finish
        // out of order, which is why complete() keeps per-strip flags.
        if (m_nextRows < m_read)
            return {Kind::Rows, m_nextRows++};
        // Reads are one at a time and in order, and a read starts only when its slot is no longer
        // needed.
        if (!m_reading && m_read < m_strips && inputSlotFree(m_read)) {
            m_reading = true;
            return {Kind::Read, m_read};
        }
        return {};
    }

    // Called with the lock held after a task succeeds; this is the only place the progress
    // counters move.
    void complete(Task task) {
        switch (task.kind) {
        case Kind::Read:
            m_read = task.strip + 1;
            m_reading = false;
            break;
        case Kind::Rows:
            m_rowsDone[std::size_t(task.strip)] = true;
            // Advances the prefix counter over strips that finished out of order: if strips 2 and
            // 3 were done and strip 1 completes, the counter goes from 1 to 4.
            while (m_rowsDoneBefore < m_strips && m_rowsDone[std::size_t(m_rowsDoneBefore)])
                ++m_rowsDoneBefore;
            break;
        case Kind::Columns:
            m_columnsDone[std::size_t(task.strip)] = true;
            while (m_columnsDoneBefore < m_strips && m_columnsDone[std::size_t(m_columnsDoneBefore)])
                ++m_columnsDoneBefore;
            break;
        case Kind::Write:
            m_written = task.strip + 1;
            m_writing = false;
            break;
        case Kind::None:
            break;
        }
    }

    // Runs without the lock. The scheduling keeps the slots this task touches away from every
    // other task in flight. `failure` is set before a read or write so the caller knows which
    // result to report; the passes always succeed.
    bool perform(Task task, Worker& worker, std::string* problem, StreamResult* failure) {
        const int y0 = firstRow(task.strip);
        const int rows = rowsOf(task.strip);
        switch (task.kind) {
        case Kind::Read:
            *failure = StreamResult::ReadFailed;
            return m_reader.read(inputRow(y0), m_stride, rows, problem);
        case Kind::Rows:
            // Without a kernel the row pass does nothing and the column pass only copies.
            if (worker.space) {
                for (int y = y0; y < y0 + rows; ++y)
                    worker.space->blurRow(inputRow(y));
            }
            return true;
        case Kind::Columns:
            if (!worker.space) {
                for (int y = y0; y < y0 + rows; ++y)
                    std::memcpy(outputRow(y), inputRow(y), std::size_t(m_width) * kBytesPerPixel);
                return true;
            }
            // Rows beyond the edges repeat the edge row: with y0 = 0 and halfWidth 2, the first
            // two pointers both point at row 0.
            for (int i = 0; i < rows + 2 * m_halfWidth; ++i)
                worker.in[std::size_t(i)] = inputRow(std::clamp(y0 - m_halfWidth + i, 0, m_height - 1));
            for (int r = 0; r < rows; ++r)
                worker.out[std::size_t(r)] = outputRow(y0 + r);
            worker.space->blurColumns(worker.in.data(), worker.out.data(), rows);
            return true;
        case Kind::Write:
            *failure = StreamResult::WriteFailed;
            return m_writer.write(outputRow(y0), m_stride, rows, problem);
        case Kind::None:
            break;
        }
        return true;
    }

    // Loops until every strip is written or any task fails. After a failure, the other workers
    // stop at their next check; tasks already in flight still run to their end.
    void work(Worker& worker) {
        std::unique_lock lock(m_mutex);
        while (m_result == StreamResult::Done && m_written < m_strips) {
            const Task task = nextTask();
            if (task.kind == Kind::None) {
                // The wake-up may be spurious; the loop simply asks for a task again.
                m_wakeUp.wait(lock);
                continue;
            }
            lock.unlock();
            std::string problem;
            StreamResult failure = StreamResult::Done;
            const bool done = perform(task, worker, &problem, &failure);
            lock.lock();
            if (done) {
                complete(task);
            } else if (m_result == StreamResult::Done) {
                m_result = failure;
                m_problem = std::move(problem);
            }
            // Notifies after failures as well, so that waiting workers see the result and leave.
            m_wakeUp.notify_all();
        }
    }

    RowReader& m_reader;
    RowWriter& m_writer;
    // Refers to the caller's kernel, which blurStream keeps alive until run() returns.
    const std::optional<BlurKernel>& m_kernel;
    const int m_width;
    const int m_height;
    const int m_stripRows;
    const std::size_t m_stride;
    const int m_strips;
    const int m_halfWidth;
    // Reach is computed by rounding up halfWidth / stripRows.
    const int m_reach; // strips above and below whose rows the column pass of a strip reads
    const int m_inputSlots;
    const int m_outputSlots;
    std::unique_ptr<std::uint8_t[]> m_input;  // strips read, then blurred along their rows
    std::unique_ptr<std::uint8_t[]> m_output; // strips of finished rows
    std::vector<Worker> m_workers;

    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    // Under m_mutex:
    int m_read = 0;
    bool m_reading = false;
    int m_nextRows = 0;
    std::vector<bool> m_rowsDone;
    // Strips are counted in order, so this counter only ever grows.
    int m_rowsDoneBefore = 0; // every strip before this one has its row pass done
    int m_nextColumns = 0;
    std::vector<bool> m_columnsDone;
    // Every strip before this one has its column pass done; inputSlotFree() tests against it.
    int m_columnsDoneBefore = 0;
    // The count of strips written, and also the index of the next strip to write; the loops end
    // when it reaches m_strips.
    int m_written = 0;
    bool m_writing = false;
    StreamResult m_result = StreamResult::Done;
    std::string m_problem;
};

} // namespace

// Empty pictures and pictures that are not 24-bit are refused before anything is read or written.
StreamResult blurStream(RowReader& reader, RowWriter& writer, int radius, const StreamOptions& options,
                        std::string* problem) {
    if (reader.width() <= 0 || reader.height() <= 0 || reader.bitsPerPixel() != 24) {
        *problem = "obrázek nemá 24-bitovou hloubku barev";
        return StreamResult::ReadFailed;
    }
    // When no kernel is returned for the radius, the pipeline copies the picture unchanged.
    const std::optional<BlurKernel> kernel = BlurKernel::forRadius(radius, options.level);
    const int stripRows =
        options.stripRows > 0 ? options.stripRows : defaultStripRows(kernel ? kernel->halfWidth : 0);
    // hardware_concurrency() may report 0, which the clamp turns into 1 thread; at most 64 threads
    // are used.
    const int threads =
        std::clamp(options.threads > 0 ? options.threads : int(std::thread::hardware_concurrency()), 1, 64);
    // A picture shorter than the strip height becomes a single strip.
    StripPipeline pipeline(reader, writer, kernel, std::min(stripRows, reader.height()));
    if (!pipeline.allocate(threads)) {
        *problem = "nedostatek paměti pro rozmazání";
        return StreamResult::OutOfMemory;
    }
    return pipeline.run(problem);
}

} // namespace zastrel

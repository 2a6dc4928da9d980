#include "engine/CipherWorker.h"

#include "cipher/Blowfish.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace {

using engine::TCipherWorker;

std::vector<unsigned char> RandomBytes(size_t count, uint32_t seed) {
    std::mt19937 generator(seed);
    std::vector<unsigned char> bytes(count);
    for (unsigned char& byte : bytes) {
        byte = static_cast<unsigned char>(generator());
    }
    return bytes;
}

// Jobs of several sizes, some as small as one block, must come out exactly as
// the buffer routine gives them on the caller's thread, each job untouched
// outside its own bytes.
TEST(CipherWorkerTest, JobsMatchTheBufferRoutinesInBothDirections) {
    const TBlowfish cipher("worker key");
    const std::vector<size_t> sizes{8, 304, 8192, 65536, 16, 65536 + 8};
    std::vector<std::vector<unsigned char>> plain;
    std::vector<std::vector<unsigned char>> jobs;
    for (size_t i = 0; i < sizes.size(); ++i) {
        plain.push_back(RandomBytes(sizes[i], static_cast<uint32_t>(i)));
        jobs.push_back(plain.back());
    }
    {
        TCipherWorker worker(cipher, TCipherWorker::TDirection::Encipher);
        TCipherWorker::TTicket last = 0;
        for (std::vector<unsigned char>& job : jobs) {
            last = worker.Submit(job);
        }
        worker.WaitFor(last);
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        std::vector<unsigned char> expected = plain[i];
        cipher.EncryptBuffer(expected.data(), static_cast<unsigned>(expected.size() / 4 - 1));
        EXPECT_EQ(jobs[i], expected) << "job of " << sizes[i] << " bytes";
    }
    TCipherWorker worker(cipher, TCipherWorker::TDirection::Decipher);
    for (std::vector<unsigned char>& job : jobs) {
        worker.WaitFor(worker.Submit(job));
    }
    EXPECT_EQ(jobs, plain);
}

// A pass that ends early destroys its worker with jobs still queued: the
// worker must not touch their buffers once it is gone (the sanitizer build
// reports a use after free otherwise).
TEST(CipherWorkerTest, DestroyedWithQueuedJobsLeavesTheirBuffersAlone) {
    const TBlowfish cipher("worker key");
    for (int round = 0; round < 20; ++round) {
        auto buffers = std::make_unique<std::vector<std::vector<unsigned char>>>(
            16, std::vector<unsigned char>(65536));
        {
            TCipherWorker worker(cipher, TCipherWorker::TDirection::Encipher);
            for (std::vector<unsigned char>& buffer : *buffers) {
                worker.Submit(buffer);
            }
        }
        buffers.reset();
    }
}

} // namespace

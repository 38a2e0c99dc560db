// A results folder of the test's own: a temporary folder stored as the results path in
// settings of the test's own (tests of one program run side by side), so that the store and
// the file-name functions work on it and nothing else.
#pragma once

#include "common/registry.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

class ResultsFolderTest : public testing::Test {
protected:
    // `leaf` names the folder inside the temporary one (it may hold any character).
    void UseResultsFolder(const std::string& leaf) {
        folder = temp.Path() + "/" + leaf + "/";
        std::filesystem::create_directories(folder);
        CRegistry registry;
        ASSERT_TRUE(registry.WritePath(CRegistry::PathResults, folder.c_str()));
    }
    void SetUp() override {
        m_config.emplace("XDG_CONFIG_HOME", temp.Path() + "/config");
        UseResultsFolder("Results");
    }

    std::string Path(const std::string& file) const { return folder + file; }
    void Put(const std::string& file, const std::string& bytes) const {
        std::ofstream(Path(file), std::ios::binary) << bytes;
    }
    std::string Bytes(const std::string& file) const {
        std::ifstream in(Path(file), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool Exists(const std::string& file) const { return std::filesystem::exists(Path(file)); }
    // The names in the folder: a failed write must leave no temporary file.
    std::set<std::string> Listing() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.insert(e.path().filename().string());
        return names;
    }

    lvxtest::TempFolder temp;
    std::string folder;

private:
    std::optional<lvxtest::ScopedEnv> m_config;
};

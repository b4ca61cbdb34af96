/*
 * Checks the two tests for whether a file is C or C++ source: one by the text it starts with, and
 * one by the extension of its name.
 */
#include "read/source_files.h"

#include <gtest/gtest.h>

#include <string>

namespace lexpaint {
namespace {

using std::string_literals::operator""s;

struct StartCase {
  std::string head;
  bool source;
};

TEST(SourceFilesTest, StartsLikeSource) {
  // A head counts as source when, after blank lines, it starts with a comment or a known
  // directive. #!, #includes, a Markdown title, plain code, empty text and a comment holding a NUL
  // do not count.
  const StartCase cases[] = {
      {"// The <vector> header\n", true},
      {"\n\n  /* C */", true},
      {"#ifndef _GLIBCXX_VECTOR\n", true},
      {"#pragma once", true},
      {"# include <x>\n", true},
      {"#if(X)", true},
      {"#define A 1", true},
      {"#!/bin/sh\n", false},
      {"# A Markdown title\n", false},
      {"#includes", false},
      {"int x;\n", false},
      {"", false},
      {"// binary\0data"s, false},
      {"/ not a comment", false},
  };
  for (const StartCase& c : cases) EXPECT_EQ(StartsLikeSource(c.head), c.source) << c.head;
}

TEST(SourceFilesTest, SourceExtensions) {
  for (const char* name :
       {"a.c", "a.cc", "a.cpp", "a.cxx", "a.c++", "a.C", "a.h", "a.hh", "a.hpp", "a.hxx", "a.h++",
        "a.H", "a.inl", "a.ipp", "a.tcc", "a.tpp", "a.ixx", "a.cppm"}) {
    EXPECT_TRUE(HasSourceExtension(name)) << name;
  }
  // Extensions are matched case by case, so "a.C" passes but "a.CPP" fails. The extension must end
  // the name and follow a nonempty stem, so ".h" and "a.c.orig" fail.
  for (const char* name : {"a.txt", "a.CPP", "a.hpp~", "ah", "a.def", "c", ".h", "a.c.orig"}) {
    EXPECT_FALSE(HasSourceExtension(name)) << name;
  }
}

}  // namespace
}  // namespace lexpaint

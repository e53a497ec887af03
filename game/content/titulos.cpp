/*
 * Builds the instruction table from a fixed list of sentences, writing each one three times with
 * bars between. The free function does the work and the Estaticos member forwards to it.
 */
#include "content/titulos.h"

#include <array>
#include <string_view>

#include "shell/estaticos.h"

namespace lumira {

namespace {

// Order is meaning here: sentence k becomes entry k + 1, so kIngles[10], "Choose the right
// word(s)...", is entry 11, task 2 of lesson 1. A sentence can't contain "|", which separates the
// slots.
constexpr std::array<std::string_view, 20> kIngles = {
    "Click on the right word.",
    "Listen to the sound, then click on the word that defines the sound, and then on the animal "
    "that makes the sound. Ready?",
    "Match the sentences to the pictures.",
    "Drag and drop the correct answer.",
    "Listen and choose the correct picture.",
    "Listen and choose the scene that best describes what you hear.",
    "Choose the correct alternative.",
    "Put the words in the right order by clicking on them.",
    "Click on the question mark to listen to the question and on the audio icons to listen to "
    "the answers. Choose the correct answer by clicking on \u2713.",
    "Unscramble the letters to form an appropriate word to complete the sentence.",
    "Choose the right word(s) to complete the sentences.",
    "Listen to the question and click on the right answer.",
    "Choose the correct word(s) to complete the sentences.",
    "Click on the correct word.",
    "Drag and drop the ball to the correct hole.",
    "Choose the best answer. Drag and drop.",
    "Read and choose True or False.",
    "Drag and drop the word tiles into the speech bubbles in the correct order.",
    "Solve the crime. Answer the questions by clicking on the correct answer to get clues.",
    "Drag and drop the correct words to complete the sentences.",
};

}  // namespace

std::vector<std::string> CarregaTitulos() {
  std::vector<std::string> t{"0000"};
  t.reserve(kIngles.size() + 1);
  for (std::string_view s : kIngles) {
    const std::string en(s);
    t.push_back(en + "|" + en + "|" + en);
  }
  return t;
}

// The lumira:: prefix is needed: inside the member, the bare name would find the member itself and
// recurse without end.
std::vector<std::string> Estaticos::CarregaTitulos() { return lumira::CarregaTitulos(); }

}  // namespace lumira

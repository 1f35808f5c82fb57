#pragma once
// The checkpoint of a run, written when the last life is lost and used by the revive.

class ClassRevive {
 public:
  int beatIndex = 0;  // index into the run's note list at which the run resumes
};

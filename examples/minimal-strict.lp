% Minimal and strictly minimal updates differ. The newest program serves
% at most one of coffee and tea, so one of the older facts must go: its
% update answer sets reject either the oldest fact, coffee, or the newer
% one, tea. Neither rejects less than the other, so both are minimal
% (-min); strictly minimal updates (-strict) compare the rejections from
% the newest program down and keep only the one that keeps the newer fact,
% {tea, -coffee}.
{ coffee. }
{ tea. }
{
  -coffee :- not -tea.
  -tea :- not -coffee.
}

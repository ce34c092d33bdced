pragma ComponentBehavior: Bound
import Quorspan.Kit

// The same look as a list screen, named for form pages.
QuorListScreen {}
